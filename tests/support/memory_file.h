// Files in memory for the tests, to hand to a program as a descriptor.
#pragma once

#include <string>

// A new file in memory that holds content, open for reading and writing at
// offset 0; the caller closes it.
int memory_file(const std::string &content);

// The whole content of the file open at fd, wherever its offset stands.
std::string contents_of(int fd);
