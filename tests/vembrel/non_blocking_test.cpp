// The real vembrel on non-blocking pipes that a slow peer serves: the same text, and no busy wait.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "case_name.h"
#include "expected_text.h"
#include "memory_file.h"
#include "random_bytes.h"
#include "run_program.h"
#include "same_bytes.h"

namespace {

using namespace std::chrono_literals;

// The slow peer pauses this long before it first reads or writes, and this
// long after each piece; vembrel waits for it meanwhile.
constexpr auto first_pause = 400ms;
constexpr auto pause = 10ms;
constexpr std::size_t piece = std::size_t{16} * 1024;

// vembrel may use at most this share of the time that the peer kept it
// waiting. A run below takes a few milliseconds of processor time, some 20
// when sanitized, most of them the sanitizer's start-up; a loop that tried
// again at once would take the whole time.
constexpr double largest_share_of_waiting = 0.25;

struct pipe_ends {
    int read_end = -1;
    int write_end = -1;
};

pipe_ends make_pipe()
{
    int ends[2];
    EXPECT_EQ(pipe2(ends, O_CLOEXEC), 0);
    return {ends[0], ends[1]};
}

void make_non_blocking(int fd)
{
    ASSERT_EQ(fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK), 0);
}

double seconds_of(const timeval &time)
{
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

// What a run of vembrel on a slow peer gave.
struct slow_run {
    std::string output;
    std::string errors;
    int status = -1;
    double processor_seconds = 0;  // user and system time of vembrel
    double waiting_seconds = 0;    // time the peer spent in its pauses
};

pid_t start_vembrel(const std::vector<std::string> &arguments, int input_fd, int output_fd,
                    int error_fd)
{
    std::vector<std::string> argv = {"vembrel"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environment;
    return start_program(VEMBREL_PATH, argv, &environment, input_fd, output_fd, error_fd);
}

void finish(slow_run &run, pid_t pid, int error_fd)
{
    rusage usage{};
    run.status = wait_for_program(pid, &usage);
    run.processor_seconds = seconds_of(usage.ru_utime) + seconds_of(usage.ru_stime);
    run.errors = contents_of(error_fd);
}

// Standard output is the non-blocking write end of a pipe, full before
// vembrel starts; the test drains it a piece at a time, with pauses.
slow_run run_with_slow_reader(const std::vector<std::string> &arguments, const std::string &input,
                              std::string &filler)
{
    slow_run run;
    pipe_ends output = make_pipe();
    make_non_blocking(output.write_end);
    const std::string block(4096, '#');
    ssize_t count;
    while ((count = write(output.write_end, block.data(), block.size())) > 0)
        filler.append(block, 0, static_cast<std::size_t>(count));
    EXPECT_EQ(errno, EAGAIN) << "the pipe is full";

    int input_fd = memory_file(input);
    int error_fd = memory_file("");
    pid_t pid = start_vembrel(arguments, input_fd, output.write_end, error_fd);
    close(output.write_end);
    close(input_fd);

    std::this_thread::sleep_for(first_pause);
    run.waiting_seconds = std::chrono::duration<double>(first_pause).count();
    std::vector<char> buffer(piece);
    while ((count = read(output.read_end, buffer.data(), buffer.size())) > 0) {
        run.output.append(buffer.data(), static_cast<std::size_t>(count));
        std::this_thread::sleep_for(pause);
        run.waiting_seconds += std::chrono::duration<double>(pause).count();
    }
    close(output.read_end);
    finish(run, pid, error_fd);
    close(error_fd);
    return run;
}

// Standard input is the non-blocking read end of a pipe, empty when vembrel
// starts; the test fills it a piece at a time, with pauses, then closes it.
slow_run run_with_slow_writer(const std::vector<std::string> &arguments, const std::string &input)
{
    // A vembrel that stopped reading early must fail the test, not end it.
    signal(SIGPIPE, SIG_IGN);
    slow_run run;
    pipe_ends pipe = make_pipe();
    make_non_blocking(pipe.read_end);
    int output_fd = memory_file("");
    int error_fd = memory_file("");
    pid_t pid = start_vembrel(arguments, pipe.read_end, output_fd, error_fd);
    close(pipe.read_end);

    std::this_thread::sleep_for(first_pause);
    run.waiting_seconds = std::chrono::duration<double>(first_pause).count();
    for (std::size_t offset = 0; offset < input.size(); offset += piece) {
        std::size_t length = std::min(piece, input.size() - offset);
        EXPECT_EQ(write(pipe.write_end, input.data() + offset, length),
                  static_cast<ssize_t>(length));
        std::this_thread::sleep_for(pause);
        run.waiting_seconds += std::chrono::duration<double>(pause).count();
    }
    close(pipe.write_end);
    finish(run, pid, error_fd);
    run.output = contents_of(output_fd);
    close(output_fd);
    close(error_fd);
    return run;
}

void expect_no_busy_wait(const slow_run &run)
{
    // In the XML report, for a look at the figures of a run that passed.
    testing::Test::RecordProperty("processor_seconds", std::to_string(run.processor_seconds));
    testing::Test::RecordProperty("waiting_seconds", std::to_string(run.waiting_seconds));
    EXPECT_LT(run.processor_seconds, largest_share_of_waiting * run.waiting_seconds)
        << "vembrel used " << run.processor_seconds << " s of processor time while it waited "
        << run.waiting_seconds << " s for its peer";
}

// Input of many pieces for the peer, whose text ends inside a line.
const std::string many_pieces = random_bytes(64 * 1024 + 17, 21);

struct slow_peer_case {
    const char *name;
    std::vector<std::string> arguments;
    std::string input;
    std::string expected_output;
};

const slow_peer_case reader_cases[] = {
    {"Conversion", {"blob"}, many_pieces, array_text("blob", many_pieces)},
    {"UsageText", {"--help"}, "", usage_text("vembrel")},
    {"VersionLine", {"-V"}, "", version_line("vembrel")},
};

class SlowReaderOfOutput : public testing::TestWithParam<slow_peer_case> {};

TEST_P(SlowReaderOfOutput, GetsTheWholeTextWhileVembrelSleeps)
{
    const slow_peer_case &c = GetParam();
    std::string filler;
    slow_run run = run_with_slow_reader(c.arguments, c.input, filler);
    EXPECT_PRED_FORMAT2(same_bytes, run.output, filler + c.expected_output);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.status, 0);
    expect_no_busy_wait(run);
}

INSTANTIATE_TEST_SUITE_P(Vembrel, SlowReaderOfOutput, testing::ValuesIn(reader_cases), case_name);

const slow_peer_case writer_cases[] = {
    {"Conversion", {"blob"}, many_pieces, array_text("blob", many_pieces)},
    {"EmptyInput", {"blob"}, "", ""},
};

class SlowWriterOfInput : public testing::TestWithParam<slow_peer_case> {};

TEST_P(SlowWriterOfInput, GivesTheWholeTextWhileVembrelSleeps)
{
    const slow_peer_case &c = GetParam();
    slow_run run = run_with_slow_writer(c.arguments, c.input);
    EXPECT_PRED_FORMAT2(same_bytes, run.output, c.expected_output);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.status, 0);
    expect_no_busy_wait(run);
}

INSTANTIATE_TEST_SUITE_P(Vembrel, SlowWriterOfInput, testing::ValuesIn(writer_cases), case_name);

}  // namespace
