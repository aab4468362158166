// The program name, from one table of argv[0] cases: the name that
// record_program_name records in process and the system library's two name variables,
// then the name that the real vembrel prints in its version line; and a null argv[0].
#include <gtest/gtest.h>

#include <csignal>
#include <cerrno>
#include <cstring>
#include <string>

#include "case_name.h"
#include "expected_text.h"
#include "program_name.h"
#include "run_program.h"
#include "vembrel_run.h"

namespace {

// Feeds one table of argv[0] strings to two suites. The first calls record_program_name inside the
// test process and compares the pointers it leaves behind; the second starts the real vembrel
// under the same argv[0] and compares its version line. The in-process calls change global
// variables of the C library, so a fixture saves those before each test and puts them back after
// it. The null case aborts, so it runs as a death test in a child process.
struct name_case {
    const char *name;
    const char *argv0;
    const char *expected_name;
    bool sets_short_name;  // program_invocation_short_name becomes the name
};

const name_case cases[] = {
    {"Plain", "vembrel", "vembrel", false},
    {"Path", "/usr/local/bin/vembrel", "/usr/local/bin/vembrel", false},
    {"LibtoolWrapper", "build/vembrel/.libs/lt-vembrel", "vembrel", true},
    {"ALibsLtX", "a/.libs/lt-x", "x", true},
    {"RootLibsLtX", "/.libs/lt-x", "x", true},
    {"LibsWithoutLt", "a/.libs/vembrel", "vembrel", false},
    {"RelativeLibsTooShort", ".libs/lt-x", ".libs/lt-x", false},
    {"LtOutsideLibs", "dir/lt-vembrel", "dir/lt-vembrel", false},
    {"LibsMatchesCase", "a/.LIBS/lt-x", "a/.LIBS/lt-x", false},
    {"EndingInLibs", "a/.libs/", "", false},
    {"Empty", "", "", false},
};

class ProgramNameRecording : public testing::TestWithParam<name_case> {
protected:
    void SetUp() override
    {
        saved_name_ = program_invocation_name;
        saved_short_name_ = program_invocation_short_name;
    }
    void TearDown() override
    {
        // The test body left program_invocation_name pointing into its local argv0 string, which
        // is gone by now; later users of the name would read freed memory.
        program_invocation_name = saved_name_;
        program_invocation_short_name = saved_short_name_;
    }

private:
    char *saved_name_ = nullptr;
    char *saved_short_name_ = nullptr;
};

TEST_P(ProgramNameRecording, RecordsNameInsideArgv0)
{
    const name_case &c = GetParam();
    std::string argv0 = c.argv0;
    // Taken before the call, as the expected value for the rows that must leave the short name
    // alone.
    char *short_name_before = program_invocation_short_name;

    record_program_name(argv0.data());

    // The text is compared first, then the address. For "a/.libs/lt-x", 12 characters long, the
    // name "x" must start at offset 11; for "a/.libs/" the empty name must point at the
    // terminator, offset 8.
    EXPECT_STREQ(program_name(), c.expected_name);
    // No copy: the name is the tail of argv[0].
    EXPECT_EQ(program_name(), argv0.data() + argv0.size() - std::strlen(c.expected_name));
    // EXPECT_EQ on char pointers compares addresses, so an equal string stored elsewhere would
    // fail.
    EXPECT_EQ(program_invocation_name, program_name());
    EXPECT_EQ(program_invocation_short_name,
              c.sets_short_name ? program_name() : short_name_before);
}

INSTANTIATE_TEST_SUITE_P(Vembrel, ProgramNameRecording, testing::ValuesIn(cases), case_name);

class ProgramNameInVersionLine : public testing::TestWithParam<name_case> {};

TEST_P(ProgramNameInVersionLine, RealVembrelPrintsRecordedName)
{
    const name_case &c = GetParam();
    program_run run = vembrel_run({"-V"});
    // Only the name changes: run.path still selects the binary, so even an empty argv[0] starts
    // the same vembrel.
    run.argv[0] = c.argv0;

    program_outcome outcome = run_program(run);

    EXPECT_EQ(outcome.output, version_line(c.expected_name));
    EXPECT_EQ(outcome.errors, "");
    EXPECT_EQ(outcome.status, 0);
}

INSTANTIATE_TEST_SUITE_P(Vembrel, ProgramNameInVersionLine, testing::ValuesIn(cases), case_name);

TEST(ProgramNameDeathTest, NullArgv0WritesItsMessageAndAborts)
{
    EXPECT_EXIT(record_program_name(nullptr), testing::KilledBySignal(SIGABRT),
                "^A NULL argv\\[0\\] was passed through an exec system call\\.\n$");
}

}  // namespace
