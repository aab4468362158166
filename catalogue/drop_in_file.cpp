// Opens the entries of a drop-in directory that setup may trust.
#include "drop_in_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

const char *passed_over_mark(const std::string &path)
{
    // Hidden files, the copies that the package managers (RPM, dpkg, ucf)
    // leave beside a changed file, and editor backups are no tool
    // descriptions.
    static const char *const marks[] = {
        "/.",         ".rpmorig",  ".rpmsave",  ".rpmnew",   ".dpkg-old",
        ".dpkg-dist", ".dpkg-new", ".dpkg-tmp", ".dpkg-bak", ".ucf-old",
        ".ucf-dist",  ".ucf-new",  "!",         "~",         "#",
    };
    for (const char *mark : marks)
        if (path.find(mark) != std::string::npos)
            return mark;
    return nullptr;
}

namespace {

// What an open descriptor is, judged on the descriptor itself, so that
// the entry cannot be swapped between the test and the reading.
file_verdict judge_descriptor(int descriptor, bool judge_owner_and_mode)
{
    struct stat status;
    if (fstat(descriptor, &status) != 0)
        return file_verdict::cannot_open;
    if (!S_ISREG(status.st_mode))
        return file_verdict::not_regular_file;
    if (!judge_owner_and_mode)
        return file_verdict::readable;
    if (status.st_uid != 0)
        return file_verdict::not_owned_by_root;
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return file_verdict::writable_by_others;
    return file_verdict::readable;
}

}  // namespace

file_verdict open_description_file(const std::string &path, bool judge_owner_and_mode,
                                   open_file &file)
{
    // O_NONBLOCK: opening a FIFO with no writer would wait for ever.
    int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return file_verdict::cannot_open;
    file_verdict verdict = judge_descriptor(descriptor, judge_owner_and_mode);
    if (verdict == file_verdict::readable) {
        file.reset(fdopen(descriptor, "r"));
        if (file)
            return verdict;
        verdict = file_verdict::cannot_open;
    }
    int reason = errno;
    close(descriptor);
    errno = reason;
    return verdict;
}
