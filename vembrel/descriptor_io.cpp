// Reads and writes that poll for readiness instead of giving up on EAGAIN.
#include "descriptor_io.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Whether a failed read or write only found a non-blocking descriptor not
// ready. (The two numbers are the same on Linux, not everywhere.)
bool not_ready(int error_number)
{
    return error_number == EAGAIN || error_number == EWOULDBLOCK;
}

// Sleeps in poll until fd is ready for events, or hung up or in error, which
// the next read or write then reports. Returns 0, or the error number of poll.
int wait_until_ready(int fd, short events)
{
    pollfd descriptor{fd, events, 0};
    while (poll(&descriptor, 1, -1) < 0)
        if (errno != EINTR)
            return errno;
    return 0;
}

}  // namespace

ssize_t read_some(int fd, void *buffer, std::size_t size)
{
    for (;;) {
        ssize_t got = read(fd, buffer, size);
        if (got >= 0)
            return got;
        if (errno == EINTR)
            continue;
        if (!not_ready(errno))
            return -1;
        if (int error_number = wait_until_ready(fd, POLLIN); error_number != 0) {
            errno = error_number;
            return -1;
        }
    }
}

int write_all(int fd, const char *text, std::size_t length)
{
    while (length > 0) {
        ssize_t written = write(fd, text, length);
        if (written >= 0) {
            text += written;
            length -= static_cast<std::size_t>(written);
        } else if (not_ready(errno)) {
            if (int error_number = wait_until_ready(fd, POLLOUT); error_number != 0)
                return error_number;
        } else if (errno != EINTR) {
            return errno;
        }
    }
    return 0;
}
