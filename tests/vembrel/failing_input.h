// A readable descriptor whose reads give some bytes and then fail with EIO.
#pragma once

#include <string>

// Places the bytes just before an unmapped page of this process and opens
// /proc/self/mem at them: reads give the bytes, then fail with EIO. The
// descriptor reads this process's memory also in a child that inherits it,
// so it serves as standard input of a program that the test starts.
class failing_input {
public:
    explicit failing_input(const std::string &bytes);
    ~failing_input();
    failing_input(const failing_input &) = delete;
    failing_input &operator=(const failing_input &) = delete;

    int fd() const { return fd_; }

private:
    void *mapping_ = nullptr;
    std::size_t mapping_length_ = 0;
    int fd_ = -1;
};
