// A trusted tree for the tests, and a writer waiting on a FIFO.
#include "trusted_tree.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "trusted_scratch.h"

void trusted_tree::SetUp()
{
    std::string why_not;
    if (trusted_scratch(&why_not).empty())
        GTEST_SKIP() << "needs a directory that root may trust: " << why_not;
    umask(022);
    base = std::make_unique<temporary_directory>();
    ASSERT_EQ(chmod(base->path().c_str(), 0755), 0);
}

waiting_fifo_writer::waiting_fifo_writer(const std::string &fifo) : pid_(fork())
{
    if (pid_ == 0) {
        int fd = open(fifo.c_str(), O_WRONLY);
        if (fd >= 0)
            (void)!write(fd, "/bin/true|From the FIFO\n", 24);
        _exit(0);
    }
    EXPECT_GE(pid_, 0) << "cannot start the writer";
    // Time for the writer to reach its open.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

waiting_fifo_writer::~waiting_fifo_writer()
{
    if (pid_ <= 0)
        return;
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
}

bool waiting_fifo_writer::still_waiting() const
{
    // Time for a released writer to end.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    int status = 0;
    return pid_ > 0 && waitpid(pid_, &status, WNOHANG) == 0;
}
