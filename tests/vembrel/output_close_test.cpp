// The real vembrel closes its standard output at the end: a failed close is a write error.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_name.h"
#include "close_failing_file.h"
#include "expected_text.h"
#include "owned_fd.h"
#include "run_program.h"
#include "same_bytes.h"
#include "vembrel_run.h"

namespace {

const std::string input = "AB\xff";

struct close_case {
    const char *name;
    std::vector<std::string> arguments;
    std::string input;
    std::string expected_content;
};

const close_case cases[] = {
    {"Conversion", {"blob"}, input, array_text("blob", input)},
    {"UsageText", {"--help"}, "", usage_text("vembrel")},
    {"VersionLine", {"-V"}, "", version_line("vembrel")},
    // Nothing written, yet the close fails all the same.
    {"EmptyInput", {"blob"}, "", ""},
};

class FailingCloseOfOutput : public testing::TestWithParam<close_case> {};

TEST_P(FailingCloseOfOutput, IsAWriteErrorAfterTheWholeText)
{
    const close_case &c = GetParam();
    close_failing_file file;
    if (!file.unavailable().empty())
        GTEST_SKIP() << file.unavailable();
    owned_fd output(open(file.path().c_str(), O_WRONLY | O_CLOEXEC));
    ASSERT_GE(output.get(), 0) << file.path();
    EXPECT_NE(close(dup(output.get())), 0) << "closing the file fails";

    program_run run = vembrel_run(c.arguments, c.input);
    run.output_fd = output.get();
    program_outcome outcome = run_program(run);

    EXPECT_PRED_FORMAT2(same_bytes, file.content(), c.expected_content);
    EXPECT_EQ(outcome.errors, "vembrel: write error: Input/output error\n");
    EXPECT_EQ(outcome.status, 1);
}

INSTANTIATE_TEST_SUITE_P(Vembrel, FailingCloseOfOutput, testing::ValuesIn(cases), case_name);

// Without any standard output, closing it fails with EBADF; that loses
// nothing where nothing was to be written, and a write fails first where
// something was.
TEST(MissingOutput, IsAWriteErrorOnlyWhereThereIsSomethingToWrite)
{
    const struct {
        std::string input, errors;
        int status;
    } runs[] = {
        {"", "", 0},
        {input, std::string(VEMBREL_PATH) + ": write error: Bad file descriptor\n", 1},
    };
    for (const auto &c : runs) {
        SCOPED_TRACE(testing::PrintToString(c.input));
        program_run run;
        run.path = "/bin/sh";
        run.argv = {"sh", "-c", "exec \"$0\" blob >&-", VEMBREL_PATH};
        run.environment = std::vector<std::string>{};
        run.input = c.input;
        program_outcome outcome = run_program(run);
        EXPECT_EQ(outcome.errors, c.errors);
        EXPECT_EQ(outcome.status, c.status);
    }
}

}  // namespace
