// Serves a one-file FUSE file system that keeps what is written and fails every flush.
#include "close_failing_file.h"

#include <fcntl.h>
#include <linux/fuse.h>
#include <poll.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <vector>

namespace {

// The FUSE_INIT answer announces this limit, and the kernel splits larger writes into several
// requests, so no request outgrows the buffer in serve().
constexpr std::uint32_t max_write = 64 * 1024;
// The kernel wants room for the largest write and its headers.
constexpr std::size_t request_size = max_write + 64 * 1024;
// FUSE_ROOT_ID is 1 and node 0 in a lookup answer means no entry, so 2 is the first free number.
constexpr std::uint64_t file_node = 2;
constexpr char file_name[] = "file";

// Reads errno, so it must be called straight after the failing call, with nothing in between that
// could change it.
[[noreturn]] void fail(const char *what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

}  // namespace

// A failed pipe throws, but a missing device or a refused mount only leaves its reason in
// unavailable_, with no thread started, so a test can check for it.
close_failing_file::close_failing_file() : file_(mount_point_ / file_name)
{
    // Made first, so that its failure leaves nothing mounted.
    if (pipe2(stop_, O_CLOEXEC) != 0)
        fail("pipe2");
    device_ = open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (device_ < 0) {
        unavailable_ = std::string("cannot open /dev/fuse: ") + std::strerror(errno);
        return;
    }
    // The kernel demands all four options. The rootmode is octal, and 40000 is the file type bits
    // of a directory.
    std::string options = "fd=" + std::to_string(device_) +
                          ",rootmode=40000,user_id=" + std::to_string(getuid()) +
                          ",group_id=" + std::to_string(getgid());
    if (mount("quarvel-test", mount_point_.path().c_str(), "fuse.quarvel-test",
              MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
        unavailable_ = std::string("cannot mount a FUSE file system: ") + std::strerror(errno);
        return;
    }
    mounted_ = true;
    // Mounting queues FUSE_INIT without waiting for the answer, so the thread can start
    // afterwards. Other requests wait until it has answered.
    server_ = std::thread(&close_failing_file::serve, this);
}

close_failing_file::~close_failing_file()
{
    // Once unmounted, the kernel ends the connection and the server its loop.
    if (mounted_)
        umount2(mount_point_.path().c_str(), MNT_DETACH);
    if (server_.joinable()) {
        // A detached mount lives on while a file in it is open, so the unmount alone may not end
        // the loop. This byte, the terminating null of the empty string, wakes poll() in any case.
        write(stop_[1], "", 1);
        server_.join();
    }
    // Closed only after the join, as the server thread uses the device and the read end of the
    // pipe until it returns. Descriptors never opened are still -1 and are skipped.
    for (int fd : {device_, stop_[0], stop_[1]})
        if (fd >= 0)
            close(fd);
}

// Returns a copy made under the lock, since the server thread may be changing the bytes meanwhile.
std::string close_failing_file::content() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return content_;
}

// Runs on the server thread, handling one request at a time: each read of the device gives one
// whole request, which answer() deals with before the next is read.
void close_failing_file::serve()
{
    std::vector<char> request(request_size);
    pollfd waits[2] = {{device_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
    for (;;) {
        if (poll(waits, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // Looked at before the device, so that a stop wins over requests still waiting.
        if (waits[1].revents != 0)
            return;
        ssize_t got = read(device_, request.data(), request.size());
        if (got < 0) {
            // ENOENT: the request was taken back before it was read.
            if (errno == EINTR || errno == ENOENT)
                continue;
            return;  // ENODEV once the file system is unmounted
        }
        if (static_cast<std::size_t>(got) >= sizeof(fuse_in_header))
            answer(request.data());
    }
}

// Any node but the root is described as the file. The callers leave the validity times at zero, so
// the kernel does not cache the size and asks again.
fuse_attr close_failing_file::attributes_of(std::uint64_t node) const
{
    fuse_attr attributes{};
    attributes.ino = node;
    attributes.uid = getuid();
    attributes.gid = getgid();
    attributes.blksize = 4096;
    if (node == FUSE_ROOT_ID) {
        attributes.mode = S_IFDIR | 0755;
        attributes.nlink = 2;
    } else {
        attributes.mode = S_IFREG | 0644;
        attributes.nlink = 1;
        // content() takes lock_, which is not recursive, so no caller may hold it here.
        attributes.size = content().size();
    }
    return attributes;
}

// The request is a fuse_in_header followed by a body whose layout depends on the opcode.
// Structures are copied out with memcpy rather than cast, which avoids alignment and aliasing
// trouble.
void close_failing_file::answer(const char *request)
{
    fuse_in_header header{};
    std::memcpy(&header, request, sizeof header);
    const char *body = request + sizeof header;

    switch (header.opcode) {
    case FUSE_INIT: {
        fuse_init_in in{};
        std::memcpy(&in, body, sizeof in);
        fuse_init_out out{};
        out.major = FUSE_KERNEL_VERSION;
        // Both sides must speak the older of the two minor versions: a kernel at 31 with headers
        // at 38 gives 31.
        out.minor = std::min<std::uint32_t>(in.minor, FUSE_KERNEL_MINOR_VERSION);
        out.max_readahead = in.max_readahead;
        out.max_write = max_write;
        out.time_gran = 1;
        reply(header.unique, 0, &out, sizeof out);
        return;
    }
    case FUSE_LOOKUP: {
        // The body of a lookup is the name itself, ended by a null byte.
        if (header.nodeid != FUSE_ROOT_ID || std::strcmp(body, file_name) != 0) {
            reply(header.unique, -ENOENT, nullptr, 0);
            return;
        }
        fuse_entry_out out{};
        out.nodeid = file_node;
        out.generation = 1;
        out.attr = attributes_of(file_node);
        reply(header.unique, 0, &out, sizeof out);
        return;
    }
    case FUSE_SETATTR: {
        fuse_setattr_in in{};
        std::memcpy(&in, body, sizeof in);
        // Truncation on open arrives here as size 0. Other changes, such as mode or times, are
        // accepted without effect, and the answer shows the attributes as they stand.
        if ((in.valid & FATTR_SIZE) != 0) {
            // The inner block releases the lock before attributes_of() takes it again.
            std::lock_guard<std::mutex> guard(lock_);
            content_.resize(in.size);
        }
        fuse_attr_out out{};
        out.attr = attributes_of(header.nodeid);
        reply(header.unique, 0, &out, sizeof out);
        return;
    }
    case FUSE_GETATTR: {
        fuse_attr_out out{};
        out.attr = attributes_of(header.nodeid);
        reply(header.unique, 0, &out, sizeof out);
        return;
    }
    case FUSE_OPEN: {
        fuse_open_out out{};
        out.fh = 1;
        reply(header.unique, 0, &out, sizeof out);
        return;
    }
    case FUSE_WRITE: {
        fuse_write_in in{};
        std::memcpy(&in, body, sizeof in);
        {
            std::lock_guard<std::mutex> guard(lock_);
            // A write past the end fills the gap with zeros: with 5 bytes kept, 4 bytes at offset
            // 8 make the size 12, and bytes 5 to 7 are zero.
            if (content_.size() < in.offset + in.size)
                content_.resize(in.offset + in.size);
            std::memcpy(content_.data() + in.offset, body + sizeof in, in.size);
        }
        fuse_write_out out{};
        // A smaller number would be reported to the writer as a short write.
        out.size = in.size;
        reply(header.unique, 0, &out, sizeof out);
        return;
    }
    case FUSE_FLUSH:
        // The failure this file system is for: the kernel flushes at
        // every close, and close gives back the error.
        reply(header.unique, -EIO, nullptr, 0);
        return;
    case FUSE_RELEASE:
        reply(header.unique, 0, nullptr, 0);
        return;
    case FUSE_FORGET:
    case FUSE_BATCH_FORGET:
    case FUSE_INTERRUPT:
        return;  // these get no answer
    // Reads of the file end here too and fail. For some optional requests, such as FUSE_ACCESS,
    // the kernel takes ENOSYS as "not supported" and carries on.
    default:
        reply(header.unique, -ENOSYS, nullptr, 0);
        return;
    }
}

// The error is 0 or a negated errno value, and unique ties the answer to its request. Header and
// body go out in a single write, because the kernel takes each write as one complete answer and
// checks len against it.
void close_failing_file::reply(std::uint64_t unique, int error, const void *body,
                               std::size_t size) const
{
    // The kernel rejects an error answer that carries a body.
    if (error != 0)
        size = 0;
    fuse_out_header header{};
    header.len = static_cast<std::uint32_t>(sizeof header + size);
    header.error = error;
    header.unique = unique;
    std::vector<char> message(header.len);
    std::memcpy(message.data(), &header, sizeof header);
    if (size != 0)
        std::memcpy(message.data() + sizeof header, body, size);
    // An answer the kernel refuses leaves its request failed; the test then
    // shows what went wrong.
    write(device_, message.data(), message.size());
}
