// A descriptor that a test owns: closed at the end of its scope, however the test ends.
#pragma once

#include <unistd.h>

class owned_fd {
public:
    explicit owned_fd(int fd) : fd_(fd) {}
    ~owned_fd()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    owned_fd(const owned_fd &) = delete;
    owned_fd &operator=(const owned_fd &) = delete;

    int get() const { return fd_; }

private:
    int fd_;
};
