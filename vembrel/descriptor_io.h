// Reads and writes that wait, with poll, on a descriptor that is not ready yet.
#pragma once

#include <sys/types.h>

#include <cstddef>

// Reads up to size bytes, as read does, but goes on after an interrupting
// signal, and waits where a non-blocking descriptor has nothing to read yet.
// Returns the count of bytes read, 0 at the end of the input, or -1 with
// errno set.
ssize_t read_some(int fd, void *buffer, std::size_t size);

// Writes all length bytes of text, going on after an interrupting signal and
// waiting where a non-blocking descriptor has no room yet. Returns 0, or the
// error number of the failed write.
int write_all(int fd, const char *text, std::size_t length);
