// vembrel leaves nothing allocated on any way out: LeakSanitizer looks at the end of
// every run of the sanitized binary. Built only with QUARVEL_SANITIZE.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_name.h"
#include "random_bytes.h"
#include "run_program.h"
#include "vembrel_run.h"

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
    {"Conversion", {"blob"}, random_bytes(40000, 7), stream::usual, 0},
    {"EmptyInput", {"blob"}, "", stream::usual, 0},
    {"Help", {"--help"}, "", stream::usual, 0},
    {"Version", {"-V"}, "", stream::usual, 0},
    {"UsageHint", {"-s"}, "", stream::usual, 1},
    {"ParserDiagnostic", {"--nothing"}, "", stream::usual, 1},
    {"NoOperand", {}, "", stream::usual, 1},
    {"ReadError", {"blob"}, "", stream::directory_input, 1},
    {"WriteError", {"blob"}, "AB", stream::full_output, 1},
    {"HelpToFullOutput", {"--help"}, "", stream::full_output, 1},
};

class Leaks : public testing::TestWithParam<leak_case> {};

TEST_P(Leaks, NoneAtExit)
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

INSTANTIATE_TEST_SUITE_P(Vembrel, Leaks, testing::ValuesIn(cases), case_name);

// Without the runtime in the binary the cases above would prove nothing.
TEST(LeakCheck, RunsInTheBinaryUnderTest)
{
    program_run run = vembrel_run({"--help"});
    run.environment = std::vector<std::string>{leak_check + ":help=1"};
    program_outcome outcome = run_program(run);
    EXPECT_NE(outcome.errors.find("detect_leaks"), std::string::npos) << outcome.errors;
    EXPECT_EQ(outcome.status, 0);
}

}  // namespace
