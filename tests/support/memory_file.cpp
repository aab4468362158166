// Files in memory made with memfd_create, and their contents read back.
#include "memory_file.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

int memory_file(const std::string &content)
{
    int fd = memfd_create("quarvel-test", MFD_CLOEXEC);
    if (fd < 0)
        throw std::system_error(errno, std::generic_category(), "memfd_create");
    // Writing at an explicit offset leaves the descriptor's own offset at 0, so a program that
    // inherits it reads from the first byte.
    if (pwrite(fd, content.data(), content.size(), 0) != static_cast<ssize_t>(content.size())) {
        close(fd);
        throw std::system_error(errno, std::generic_category(), "pwrite");
    }
    return fd;
}

std::string contents_of(int fd)
{
    std::string text;
    char buffer[65536];
    ssize_t count;
    // pread never moves the offset, which is shared with any process that holds the same open
    // file. A file of 70000 bytes comes as 65536, then 4464, then 0, which ends the loop.
    for (off_t offset = 0; (count = pread(fd, buffer, sizeof buffer, offset)) > 0; offset += count)
        text.append(buffer, static_cast<std::size_t>(count));
    if (count < 0)
        throw std::system_error(errno, std::generic_category(), "pread");
    return text;
}
