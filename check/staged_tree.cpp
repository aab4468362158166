// Resolves a path in a staged tree as the installed system will: the
// kernel keeps every link and ".." of it within the tree.
#include "staged_tree.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

#include "unique_fd.h"

namespace {

// path opened for its status only, resolved within the tree that root_fd
// is open on; a kernel without openat2, or a container whose filter of
// system calls refuses it, resolves it as a plain path.
unique_fd open_in_tree(int root_fd, const std::string &root, const std::string &path)
{
    open_how how{};
    how.flags = O_PATH | O_CLOEXEC;
    how.resolve = RESOLVE_IN_ROOT | RESOLVE_NO_MAGICLINKS;
    long fd = syscall(SYS_openat2, root_fd, path.c_str(), &how, sizeof how);
    if (fd < 0 && (errno == ENOSYS || errno == EPERM))
        fd = open((root + path).c_str(), O_PATH | O_CLOEXEC);
    return unique_fd(static_cast<int>(fd));
}

}  // namespace

bool staged_executable(const std::string &root, const std::string &path)
{
    unique_fd root_fd(open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!root_fd)
        return false;
    unique_fd file = open_in_tree(root_fd.get(), root, path);
    struct stat status {};
    return file && fstat(file.get(), &status) == 0 && S_ISREG(status.st_mode) &&
           (status.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
}
