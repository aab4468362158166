// vembrel streams in constant memory: under 8 MiB resident while 256 MiB pass through.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "random_bytes.h"
#include "run_program.h"

namespace {

// The peak resident size of a running process, in KiB, from VmHWM.
long peak_resident_kib(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

TEST(Memory, PeakStaysUnder8MibFor256MibOfInput)
{
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    int sink = open("/dev/null", O_WRONLY | O_CLOEXEC);
    std::vector<std::string> environment;
    pid_t pid = start_program(VEMBREL_PATH, {"vembrel", "blob"}, &environment, ends[0], sink, 2);
    close(ends[0]);
    close(sink);

    std::string block = random_bytes(1 << 20, 5);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(write(ends[1], block.data(), block.size()), static_cast<ssize_t>(block.size()));
    ASSERT_EQ(write(ends[1], "odd", 3), 3);
    // vembrel waits for more input: its peak so far covers the whole stream.
    long peak = peak_resident_kib(pid);
    close(ends[1]);

    EXPECT_EQ(wait_for_program(pid), 0);
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, 8 * 1024) << "peak resident size " << peak << " KiB";
}

}  // namespace
