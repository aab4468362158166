// What the tests of trusted directories and drop-in files share: a tree in
// a scratch directory that root may trust, and a writer left waiting on a
// FIFO.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "temporary_directory.h"

// A fresh directory of mode 0755 under the trusted scratch, made as root;
// the test is skipped, saying why, where there is no such scratch.
class trusted_tree : public testing::Test {
protected:
    void SetUp() override;

    // The path of a name below the tree.
    std::string at(const std::string &name) const { return *base / name; }

    std::unique_ptr<temporary_directory> base;
};

// A process that opens the FIFO for writing and so waits until something
// opens it for reading; killed and reaped at the end.
class waiting_fifo_writer {
public:
    explicit waiting_fifo_writer(const std::string &fifo);
    ~waiting_fifo_writer();
    waiting_fifo_writer(const waiting_fifo_writer &) = delete;
    waiting_fifo_writer &operator=(const waiting_fifo_writer &) = delete;

    // False once the writer's open was released and it has ended.
    bool still_waiting() const;

private:
    pid_t pid_;
};
