// What setup learns of a terminal type before it takes the terminal over.
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "run_program.h"
#include "terminal.h"
#include "terminal_descriptions.h"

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

namespace {

// The variable's value, or "(unset)".
std::string value_of(const char *name)
{
    const char *value = std::getenv(name);
    return value != nullptr ? value : "(unset)";
}

// Sets the variable to a value that value_of gave, "(unset)" included.
void set_value(const char *name, const std::string &value)
{
    if (value == "(unset)")
        unsetenv(name);
    else
        setenv(name, value.c_str(), 1);
}

// Sets the variables for one test and gives them back as they were.
class terminal_variables : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char *name : names)
            saved.emplace_back(name, value_of(name));
        opened_directory directory;
        if (!is_trusted(
                path_resolver(trust_policy::root_only).open_directory(system_directory, directory)))
            GTEST_SKIP() << system_directory << " is no directory root may trust here";
    }
    void TearDown() override
    {
        for (const auto &[name, value] : saved)
            set_value(name, value);
    }

    static constexpr const char *names[] = {"TERMINFO_DIRS", "TERMINFO", "HOME"};
    static constexpr const char *system_directory = "/usr/share/terminfo";
    // Below /tmp, which others may write: never trusted, there or not.
    static constexpr const char *shared_directory = "/tmp/terminfo-of-anyone";
    std::vector<std::pair<const char *, std::string>> saved;
};

// Each case: the three variables as given, then as the screen library
// finds them while descriptions load, and the directories passed over.
TEST_F(terminal_variables, KeepOnlyDirectoriesRootMayTrustWhileDescriptionsLoad)
{
    const std::string system = system_directory;
    const std::string shared = shared_directory;
    const struct {
        std::string dirs, terminfo, home;
        std::string dirs_seen, terminfo_seen, home_seen;
        std::vector<std::string> passed_over;
    } cases[] = {
        {"(unset)", "(unset)", "(unset)", "(unset)", "(unset)", "(unset)", {}},
        {system, system, "/tmp", system, system, "(unset)", {"/tmp/.terminfo"}},
        {shared + ":" + system + "::" + shared + "/2",
         shared,
         "/usr/share",
         system,
         "(unset)",
         "(unset)",
         {shared, shared + "/2", shared, "/usr/share/.terminfo"}},
        {shared + ":",
         "(unset)",
         "/tmp",
         "(unset)",
         "(unset)",
         "(unset)",
         {shared, "/tmp/.terminfo"}},
        {"", "", "(unset)", "(unset)", "(unset)", "(unset)", {}},
    };
    for (const auto &c : cases) {
        std::string given[] = {c.dirs, c.terminfo, c.home};
        for (int i = 0; i < 3; ++i)
            set_value(names[i], given[i]);
        {
            trusted_descriptions_only trusted;
            EXPECT_EQ(value_of("TERMINFO_DIRS"), c.dirs_seen) << c.dirs;
            EXPECT_EQ(value_of("TERMINFO"), c.terminfo_seen) << c.terminfo;
            EXPECT_EQ(value_of("HOME"), c.home_seen) << c.home;
            std::vector<std::string> passed_over;
            for (const passed_over_directory &directory : trusted.passed_over())
                passed_over.push_back(directory.path);
            EXPECT_EQ(passed_over, c.passed_over) << c.dirs << " " << c.terminfo << " " << c.home;
        }
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(value_of(names[i]), given[i]) << names[i] << " not given back";
    }
}

// Only a directory that is there, and refused for its owner or mode, is
// named: a missing .terminfo under a home is no reason.
TEST(FirstRefusedDirectory, NamesOnlyADirectoryThatIsThere)
{
    directory_judgement writable;
    writable.verdict = directory_verdict::writable_by_others;
    directory_judgement missing;
    missing.verdict = directory_verdict::cannot_open;
    std::vector<passed_over_directory> passed_over = {
        {"/tmp/no-such-directory-of-descriptions", writable},
        {"/proc", missing},
        {"/tmp", writable},
    };
    std::optional<passed_over_directory> refused = first_refused_directory(passed_over);
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->path, "/tmp");
    EXPECT_FALSE(first_refused_directory({passed_over[0], passed_over[1]}).has_value());
}

}  // namespace
