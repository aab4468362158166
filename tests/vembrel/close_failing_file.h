// A file whose every close fails, as a close on a network file system fails after a lost write.
#pragma once

#include <linux/fuse.h>

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "temporary_directory.h"

// The one file, "file", of a small FUSE file system that this process
// mounts on a temporary directory and serves from a thread of its own.
// Writes to it succeed and are kept; every close of it fails with EIO, as
// the file system's answer to the kernel's flush at each close. Mounting
// needs /dev/fuse and the right to mount; where either is missing,
// unavailable() says why.
class close_failing_file {
public:
    close_failing_file();
    ~close_failing_file();
    close_failing_file(const close_failing_file &) = delete;
    close_failing_file &operator=(const close_failing_file &) = delete;

    // Empty once the file system is mounted; otherwise the reason it is not.
    const std::string &unavailable() const { return unavailable_; }
    const std::string &path() const { return file_; }
    // What has been written to the file.
    std::string content() const;

private:
    void serve();
    void answer(const char *request);
    fuse_attr attributes_of(std::uint64_t node) const;
    void reply(std::uint64_t unique, int error, const void *body, std::size_t size) const;

    temporary_directory mount_point_;
    std::string file_;
    std::string unavailable_;
    int device_ = -1;
    int stop_[2] = {-1, -1};
    bool mounted_ = false;
    std::thread server_;
    mutable std::mutex lock_;
    std::string content_;
};
