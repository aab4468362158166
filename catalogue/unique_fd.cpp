// Closes the descriptor it owns, keeping errno as it was.
#include "unique_fd.h"

#include <unistd.h>

#include <cerrno>

unique_fd::~unique_fd()
{
    reset();
}

unique_fd &unique_fd::operator=(unique_fd &&other) noexcept
{
    if (this != &other)
        reset(other.release());
    return *this;
}

int unique_fd::release()
{
    int fd = fd_;
    fd_ = -1;
    return fd;
}

void unique_fd::reset(int fd)
{
    if (fd_ >= 0 && fd_ != fd) {
        int reason = errno;
        close(fd_);
        errno = reason;
    }
    fd_ = fd;
}
