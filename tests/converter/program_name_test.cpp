// record_program_name in process: the recorded name, the system
// library's two name variables, and a null argv[0].
#include <gtest/gtest.h>

#include <csignal>
#include <cerrno>
#include <cstring>
#include <string>

#include "program_name.h"

namespace {

struct name_case {
    const char *name;
    const char *argv0;
    const char *expected_name;
    // True just where "lt-" is dropped after "/.libs/". For a/.libs/vembrel the directories go
    // too, but the short name stays as it was.
    bool sets_short_name;  // program_invocation_short_name becomes the name
};

const name_case cases[] = {
    {"plain", "vembrel", "vembrel", false},
    {"path", "/usr/local/bin/vembrel", "/usr/local/bin/vembrel", false},
    {"libtool_wrapper", "build/.libs/lt-vembrel", "vembrel", true},
    {"a_libs_lt_x", "a/.libs/lt-x", "x", true},
    {"root_libs_lt_x", "/.libs/lt-x", "x", true},
    {"libs_without_lt", "a/.libs/vembrel", "vembrel", false},
    {"relative_libs_too_short", ".libs/lt-x", ".libs/lt-x", false},
    {"lt_outside_libs", "dir/lt-vembrel", "dir/lt-vembrel", false},
    {"libs_matches_case", "a/.LIBS/lt-x", "a/.LIBS/lt-x", false},
    {"ending_in_libs", "a/.libs/", "", false},
    {"empty", "", "", false},
};

// The tests leave the library's variables pointing into a string local to the test body. They are
// put back here because that string is gone by the time TearDown runs.
class program_name_recording : public testing::TestWithParam<name_case> {
protected:
    void SetUp() override
    {
        saved_name_ = program_invocation_name;
        saved_short_name_ = program_invocation_short_name;
    }
    void TearDown() override
    {
        program_invocation_name = saved_name_;
        program_invocation_short_name = saved_short_name_;
    }

private:
    char *saved_name_ = nullptr;
    char *saved_short_name_ = nullptr;
};

TEST_P(program_name_recording, records_name_inside_argv0)
{
    const name_case &c = GetParam();
    // A writable copy that outlives the checks, since the recorded name points into it. For
    // "a/.libs/lt-x", 12 bytes long, the name "x" must start at offset 11.
    std::string argv0 = c.argv0;
    char *short_name_before = program_invocation_short_name;

    record_program_name(argv0.data());

    EXPECT_STREQ(program_name(), c.expected_name);
    // No copy: the name is the tail of argv[0].
    EXPECT_EQ(program_name(), argv0.data() + argv0.size() - std::strlen(c.expected_name));
    // Compares addresses, not text: an equal string stored elsewhere would fail.
    EXPECT_EQ(program_invocation_name, program_name());
    EXPECT_EQ(program_invocation_short_name,
              c.sets_short_name ? program_name() : short_name_before);
}

INSTANTIATE_TEST_SUITE_P(vembrel, program_name_recording, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<name_case> &info) {
                             return std::string(info.param.name);
                         });

// The call aborts, so EXPECT_EXIT runs it in a child process and matches the signal and the
// child's standard error. The DeathTest suffix makes GoogleTest run this suite before the others.
TEST(program_name_DeathTest, null_argv0_writes_its_message_and_aborts)
{
    EXPECT_EXIT(record_program_name(nullptr), testing::KilledBySignal(SIGABRT),
                "^A NULL argv\\[0\\] was passed through an exec system call\\.\n$");
}

}  // namespace
