// The real vembrel refuses to convert a file into itself, unless its input is already at its end.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "case_name.h"
#include "expected_text.h"
#include "owned_fd.h"
#include "run_program.h"
#include "temporary_directory.h"
#include "vembrel_run.h"

namespace {

// How the standard streams are opened on the file "input", as a shell
// would open them for the redirections named.
enum class streams {
    appended,           // < input >> input
    overwritten,        // < input 1<> input
    appended_via_link,  // < input >> link, where link is a hard link to input
    one_descriptor,     // <> input >&0
    truncated,          // < input > input
    other_file,         // < input > other
};

// Where standard input stands in its file when vembrel starts.
enum class offset { start, middle, end, past_end };

const std::string content = "hello, world\n";
const std::string refused = "vembrel: input file is output file\n";

struct input_is_output_case {
    const char *name;
    streams how;
    offset at;
    std::string expected_input_file;
    std::string expected_other_file;
    std::string expected_errors;
    int expected_status;
    std::string argv0 = "vembrel";
};

// One case a row, laid out by hand.
// clang-format off
const input_is_output_case cases[] = {
    {"AppendedToTheInput", streams::appended, offset::start, content, "", refused, 1},
    {"WrittenOverTheInput", streams::overwritten, offset::start, content, "", refused, 1},
    {"AppendedThroughAHardLink", streams::appended_via_link, offset::start, content, "", refused, 1},
    {"OnOneDescriptor", streams::one_descriptor, offset::start, content, "", refused, 1},
    {"InputReadHalfway", streams::appended, offset::middle, content, "", refused, 1},
    {"MessageNamesTheRecordedName", streams::appended, offset::start, content, "", refused, 1,
     "/opt/x/.libs/lt-vembrel"},
    // Nothing left to read gives no output, as for any empty input.
    {"InputAlreadyAtItsEnd", streams::appended, offset::end, content, "", "", 0},
    {"InputPastItsEnd", streams::appended, offset::past_end, content, "", "", 0},
    {"FileEmptiedByTheRedirection", streams::truncated, offset::start, "", "", "", 0},
    {"AnotherFile", streams::other_file, offset::start, content, array_text("blob", content), "", 0},
};
// clang-format on

// A vembrel that converted a file into itself would fill the disk: the run
// may make no file larger than 1 MiB, which the child inherits, and the
// limit of the test process is back as it was afterwards.
program_outcome run_with_small_files(const program_run &run)
{
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    rlimit small = before;
    small.rlim_cur = std::min<rlim_t>(before.rlim_cur, rlim_t{1} << 20);
    setrlimit(RLIMIT_FSIZE, &small);
    program_outcome outcome = run_program(run);
    setrlimit(RLIMIT_FSIZE, &before);
    return outcome;
}

// Opens standard output as how says, beside the input open at input_fd;
// -1 where that fails.
int open_output(streams how, const temporary_directory &directory, int input_fd)
{
    std::string input_file = directory / "input";
    switch (how) {
    case streams::appended:
        return open(input_file.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    case streams::overwritten:
        return open(input_file.c_str(), O_RDWR | O_CLOEXEC);
    case streams::appended_via_link: {
        std::string link_file = directory / "link";
        if (link(input_file.c_str(), link_file.c_str()) != 0)
            return -1;
        return open(link_file.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    }
    case streams::one_descriptor:
        return fcntl(input_fd, F_DUPFD_CLOEXEC, 0);
    case streams::truncated:
        return open(input_file.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    case streams::other_file:
        return open((directory / "other").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    }
    return -1;
}

class InputIsOutput : public testing::TestWithParam<input_is_output_case> {};

TEST_P(InputIsOutput, IsRefusedUnlessTheInputIsAtItsEnd)
{
    const input_is_output_case &c = GetParam();
    temporary_directory directory;
    std::string input_file = directory.write_file("input", content);
    std::string other_file = directory / "other";

    owned_fd input(open(input_file.c_str(),
                        (c.how == streams::one_descriptor ? O_RDWR : O_RDONLY) | O_CLOEXEC));
    ASSERT_GE(input.get(), 0);
    owned_fd output(open_output(c.how, directory, input.get()));
    ASSERT_GE(output.get(), 0);
    const off_t offsets[] = {0, static_cast<off_t>(content.size() / 2),
                             static_cast<off_t>(content.size()),
                             static_cast<off_t>(content.size() + 100)};
    ASSERT_GE(lseek(input.get(), offsets[static_cast<int>(c.at)], SEEK_SET), 0);

    program_run run = vembrel_run({"blob"});
    run.argv[0] = c.argv0;
    run.input_fd = input.get();
    run.output_fd = output.get();
    program_outcome outcome = run_with_small_files(run);

    EXPECT_EQ(outcome.errors, c.expected_errors);
    EXPECT_EQ(outcome.status, c.expected_status);
    EXPECT_EQ(read_file(input_file), c.expected_input_file);
    if (c.how == streams::other_file) {
        EXPECT_EQ(read_file(other_file), c.expected_other_file);
    }
}

INSTANTIATE_TEST_SUITE_P(Vembrel, InputIsOutput, testing::ValuesIn(cases), case_name);

}  // namespace
