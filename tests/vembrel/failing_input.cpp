// A descriptor on this process's memory that reads some bytes and then fails.
#include "failing_input.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <system_error>

failing_input::failing_input(const std::string &bytes)
{
    std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    // Rounds up to whole pages: with 4096-byte pages, 10 bytes give 4096, and 8192 are mapped with
    // the extra page.
    std::size_t readable = (bytes.size() + page - 1) / page * page;
    mapping_length_ = readable + page;
    mapping_ =
        mmap(nullptr, mapping_length_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping_ == MAP_FAILED)
        throw std::system_error(errno, std::generic_category(), "mmap");
    // Unmapping the last page makes reads fail exactly at end, so the bytes are placed against it:
    // 10 bytes start at 4086. Empty input leaves nothing mapped, and the first read fails.
    char *end = static_cast<char *>(mapping_) + readable;
    munmap(end, page);
    mapping_length_ = readable;
    // NOLINTNEXTLINE(bugprone-not-null-terminated-result): bytes, not a string
    std::memcpy(end - bytes.size(), bytes.data(), bytes.size());

    fd_ = open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
    if (fd_ < 0)
        throw std::system_error(errno, std::generic_category(), "open /proc/self/mem");
    // Offsets in /proc/self/mem are virtual addresses, so the address of the first byte is the
    // place to seek to.
    off_t start = static_cast<off_t>(reinterpret_cast<std::uintptr_t>(end - bytes.size()));
    if (lseek(fd_, start, SEEK_SET) != start)
        throw std::system_error(errno, std::generic_category(), "lseek /proc/self/mem");
}

failing_input::~failing_input()
{
    close(fd_);
    // The length is zero after empty input, when the constructor has already unmapped the only
    // page.
    if (mapping_length_ != 0)
        munmap(mapping_, mapping_length_);
}
