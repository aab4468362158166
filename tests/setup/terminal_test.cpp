// What setup learns of a terminal type before it takes the terminal over.
#include <gtest/gtest.h>

#include "run_program.h"
#include "terminal.h"

namespace {

// setup loads one terminal type in its life, and the screen library keeps
// what an earlier load found, in this process and in a fork of it alike:
// each type is loaded by a program of its own.
int load_in_own_program(const char *type)
{
    program_run run;
    run.path = LOAD_TERMINAL_TYPE_PROGRAM;
    run.argv = {"load_terminal_type", type};
    return run_program(run).status - 2;
}

TEST(LoadTerminalType, TellsAnUnknownTypeFromOneThatCannotShowTheScreen)
{
    EXPECT_EQ(load_in_own_program("xterm"), 0);
    EXPECT_EQ(load_in_own_program("no-such-terminal"), -1);
    EXPECT_EQ(load_in_own_program("dumb"), -2);
}

// Only a type that knows a mouse gets the text that turns its reporting off.
TEST(MouseReportingOffText, IsSentOnlyToATypeThatKnowsAMouse)
{
    ASSERT_EQ(load_terminal_type("xterm"), 0);
    EXPECT_STREQ(mouse_reporting_off_text(),
                 "\033[?1000l\033[?1002l\033[?1003l\033[?1005l\033[?1006l\033[?1015l");
    ASSERT_EQ(load_terminal_type("vt100"), 0);
    EXPECT_STREQ(mouse_reporting_off_text(), "");
}

}  // namespace
