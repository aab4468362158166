// What setup learns of a terminal type before it takes the terminal over.
#include <gtest/gtest.h>

#include "terminal.h"

namespace {

TEST(LoadTerminalType, TellsAnUnknownTypeFromOneThatCannotShowTheScreen)
{
    EXPECT_EQ(load_terminal_type("xterm"), 0);
    EXPECT_EQ(load_terminal_type("no-such-terminal"), -1);
    EXPECT_EQ(load_terminal_type("dumb"), -2);
}

}  // namespace
