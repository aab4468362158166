// Failed reads and writes of the real vembrel end with a message and status 1.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "case_name.h"
#include "expected_text.h"
#include "failing_input.h"
#include "random_bytes.h"
#include "run_program.h"
#include "vembrel_run.h"

namespace {

// Runs vembrel once for each table row, which pairs a kind of input with a kind of output, and
// compares the captured text, the error text and the exit status. The test body turns the two
// kinds into descriptors for the program_run; where a kind needs none, the run keeps the string
// input and the captured output. Descriptors that the body opens itself are closed after the run,
// while a failing_input lives until the test ends.
enum class input_kind { bytes, directory, write_only, fails_after_bytes };
// The two full kinds open /dev/full, where a write fails with ENOSPC; read_only opens /dev/null
// for reading, so that a write fails with EBADF.
enum class output_kind { captured, full_device, non_blocking_full_device, read_only };

struct stream_case {
    const char *name;
    std::vector<std::string> arguments;
    input_kind input;
    std::string input_bytes;
    output_kind output;
    // Empty in the rows that give vembrel another descriptor, since there is then no captured text
    // to compare.
    std::string expected_output;
    std::string expected_errors;
    int expected_status;
    // Last and with a default, so that a row may leave it out. The expected message depends on it:
    // "/opt/x/.libs/lt-vembrel" is reported as "vembrel", but "/usr/bin/vembrel" in full.
    std::string argv0 = "vembrel";
};

// These strings must stay above the table: it copies them while it is initialized, and the globals
// of one source file are initialized from top to bottom.
const std::string no_space = "vembrel: write error: No space left on device\n";
const std::string seventeen = random_bytes(17, 1);
const std::string many = random_bytes(40000, 2);
const std::string megabyte = random_bytes(1 << 20, 3);

// One case a row, laid out by hand.
// clang-format off
const stream_case cases[] = {
    {"ArrayToFullDevice", {"blob"}, input_kind::bytes, "AB", output_kind::full_device,
     "", no_space, 1},
    {"LongArrayToFullDevice", {"blob"}, input_kind::bytes, megabyte, output_kind::full_device,
     "", no_space, 1},
    // A full device is not a busy one: the write fails, and waiting would not help.
    {"LongArrayToNonBlockingFullDevice", {"blob"}, input_kind::bytes, megabyte,
     output_kind::non_blocking_full_device, "", no_space, 1},
    {"UsageToFullDevice", {"--help"}, input_kind::bytes, "", output_kind::full_device,
     "", no_space, 1},
    {"VersionToFullDevice", {"-V"}, input_kind::bytes, "", output_kind::full_device,
     "", no_space, 1},
    {"MessageNamesRecordedName", {"-V"}, input_kind::bytes, "", output_kind::full_device,
     "", no_space, 1, "/opt/x/.libs/lt-vembrel"},
    {"EmptyInputWritesNothingToFail", {"blob"}, input_kind::bytes, "",
     output_kind::full_device, "", "", 0},
    {"HintIsUnaffectedByFullOutput", {"-s"}, input_kind::bytes, "",
     output_kind::full_device, "", usage_hint("vembrel"), 1},
    {"ArrayToUnwritableDescriptor", {"blob"}, input_kind::bytes, "AB", output_kind::read_only,
     "", "vembrel: write error: Bad file descriptor\n", 1},
    {"InputIsADirectory", {"blob"}, input_kind::directory, "", output_kind::captured,
     "", "vembrel: read error: Is a directory\n", 1},
    {"ReadErrorNamesAPathWhole", {"blob"}, input_kind::directory, "", output_kind::captured,
     "", "/usr/bin/vembrel: read error: Is a directory\n", 1, "/usr/bin/vembrel"},
    {"InputIsWriteOnly", {"blob"}, input_kind::write_only, "", output_kind::captured,
     "", "vembrel: read error: Bad file descriptor\n", 1},
    {"ReadErrorAfterSeventeenBytes", {"blob"}, input_kind::fails_after_bytes, seventeen,
     output_kind::captured, array_text("blob", seventeen),
     "vembrel: read error: Input/output error\n", 1},
    {"ReadErrorAfterManyBytes", {"blob"}, input_kind::fails_after_bytes, many,
     output_kind::captured, array_text("blob", many),
     "vembrel: read error: Input/output error\n", 1},
    {"WriteErrorStopsBeforeTheReadError", {"blob"}, input_kind::fails_after_bytes, seventeen,
     output_kind::full_device, "", no_space, 1},
};
// clang-format on

class StreamError : public testing::TestWithParam<stream_case> {};

TEST_P(StreamError, IsReportedWithStatus1)
{
    const stream_case &c = GetParam();
    program_run run = vembrel_run(c.arguments, c.input_bytes);
    run.argv[0] = c.argv0;

    // Declared outside the switch so that the object, and with it the descriptor lent to the run,
    // outlasts run_program.
    std::unique_ptr<failing_input> failing;
    int input_fd = -1;
    switch (c.input) {
    // Nothing to open: vembrel_run has already stored input_bytes as the input.
    case input_kind::bytes:
        break;
    case input_kind::directory:
        // Opening a directory for reading succeeds; it is the later read that fails, with EISDIR.
        input_fd = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        break;
    case input_kind::write_only:
        input_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
        break;
    case input_kind::fails_after_bytes:
        failing = std::make_unique<failing_input>(c.input_bytes);
        // Set directly and not through input_fd, so that the loop at the end does not close a
        // descriptor that came from failing_input.
        run.input_fd = failing->fd();
        break;
    }
    if (input_fd >= 0)
        run.input_fd = input_fd;

    int output_fd = -1;
    if (c.output == output_kind::full_device)
        output_fd = open("/dev/full", O_WRONLY | O_CLOEXEC);
    else if (c.output == output_kind::non_blocking_full_device)
        output_fd = open("/dev/full", O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    else if (c.output == output_kind::read_only)
        output_fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (output_fd >= 0)
        run.output_fd = output_fd;

    program_outcome outcome = run_program(run);

    // A read error after some bytes still expects the array text of those 17 or 40000 bytes, so
    // vembrel must write out what it got before it gives up.
    EXPECT_EQ(outcome.output, c.expected_output);
    EXPECT_EQ(outcome.errors, c.expected_errors);
    // The status comes from the row because empty input writes nothing, and so ends with 0 even on
    // a full device.
    EXPECT_EQ(outcome.status, c.expected_status);
    for (int fd : {input_fd, output_fd})
        if (fd >= 0)
            close(fd);
}

INSTANTIATE_TEST_SUITE_P(Vembrel, StreamError, testing::ValuesIn(cases), case_name);

}  // namespace
