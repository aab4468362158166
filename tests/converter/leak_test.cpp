// vembrel leaves nothing allocated on any way out: every run of the
// sanitized binary ends with LeakSanitizer looking for leaks. Built only
// with QUARVEL_SANITIZE.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_program.h"

namespace {

// Leaks looked for at exit, and reported with a status of their own.
const std::string leak_check = "ASAN_OPTIONS=detect_leaks=1:exitcode=23";

enum class stream { usual, directory_input, full_output };

struct leak_case {
    const char *name;
    std::vector<std::string> arguments;
    std::string input;
    stream streams;
    int expected_status;
};

const leak_case cases[] = {
    {"conversion", {"blob"}, random_bytes(40000, 7), stream::usual, 0},
    {"empty_input", {"blob"}, "", stream::usual, 0},
    {"help", {"--help"}, "", stream::usual, 0},
    {"version", {"-V"}, "", stream::usual, 0},
    {"usage_hint", {"-s"}, "", stream::usual, 1},
    {"parser_diagnostic", {"--nothing"}, "", stream::usual, 1},
    {"no_operand", {}, "", stream::usual, 1},
    {"read_error", {"blob"}, "", stream::directory_input, 1},
    {"write_error", {"blob"}, "AB", stream::full_output, 1},
    {"help_to_full_output", {"--help"}, "", stream::full_output, 1},
};

class leaks : public testing::TestWithParam<leak_case> {};

TEST_P(leaks, none_at_exit)
{
    const leak_case &c = GetParam();
    program_run run = vembrel_run(c.arguments, c.input);
    run.environment = std::vector<std::string>{leak_check};
    int fd = -1;
    if (c.streams == stream::directory_input)
        run.input_fd = fd = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    else if (c.streams == stream::full_output)
        run.output_fd = fd = open("/dev/full", O_WRONLY | O_CLOEXEC);

    program_outcome outcome = run_program(run);
    EXPECT_EQ(outcome.errors.find("LeakSanitizer"), std::string::npos) << outcome.errors;
    EXPECT_EQ(outcome.status, c.expected_status) << outcome.errors;
    if (fd >= 0)
        close(fd);
}

INSTANTIATE_TEST_SUITE_P(vembrel, leaks, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<leak_case> &info) {
                             return std::string(info.param.name);
                         });

// Without the runtime in the binary the cases above would prove nothing.
TEST(leak_check, runs_in_the_binary_under_test)
{
    program_run run = vembrel_run({"--help"});
    run.environment = std::vector<std::string>{leak_check + ":help=1"};
    program_outcome outcome = run_program(run);
    EXPECT_NE(outcome.errors.find("detect_leaks"), std::string::npos) << outcome.errors;
    EXPECT_EQ(outcome.status, 0);
}

}  // namespace
