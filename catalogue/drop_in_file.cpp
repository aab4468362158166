// Opens the entries of a drop-in directory that setup may trust.
#include "drop_in_file.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "unique_fd.h"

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

// File systems whose files the kernel makes up as they are read: their
// sizes mean nothing and their texts may come from anyone's process.
bool on_pseudo_file_system(int fd)
{
    static const long pseudo[] = {
        PROC_SUPER_MAGIC,
        SYSFS_MAGIC,
        DEBUGFS_MAGIC,
        TRACEFS_MAGIC,
        SECURITYFS_MAGIC,
        CGROUP_SUPER_MAGIC,
        CGROUP2_SUPER_MAGIC,
        BPF_FS_MAGIC,
        PSTOREFS_MAGIC,
        EFIVARFS_MAGIC,
        SELINUX_MAGIC,
        SMACK_MAGIC,
        BINFMTFS_MAGIC,
        DEVPTS_SUPER_MAGIC,
        NSFS_MAGIC,
        0x62656570 /* configfs */,
        0x65735543 /* fusectl */,
    };
    struct statfs file_system;
    if (fstatfs(fd, &file_system) != 0)
        return true;
    return std::ranges::find(pseudo, static_cast<long>(file_system.f_type)) != std::end(pseudo);
}

file_judgement verdict_of(file_verdict verdict, const struct stat &status)
{
    file_judgement judgement;
    judgement.verdict = verdict;
    judgement.status = status;
    return judgement;
}

file_judgement cannot_open(int error)
{
    file_judgement judgement;
    judgement.error = error;
    return judgement;
}

// What the candidate looked at is, before anything opens it.
file_verdict judge_status(const struct stat &status, int look_fd, trust_policy policy,
                          long long most_bytes)
{
    if (!S_ISREG(status.st_mode))
        return file_verdict::not_regular_file;
    if (on_pseudo_file_system(look_fd))
        return file_verdict::on_pseudo_file_system;
    if (status.st_size > most_bytes)
        return file_verdict::too_large;
    if (policy == trust_policy::root_only && status.st_uid != 0)
        return file_verdict::not_owned_by_root;
    if ((policy == trust_policy::root_only || policy == trust_policy::staged) &&
        (status.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return file_verdict::writable_by_others;
    if (policy == trust_policy::root_only && status.st_nlink > 1)
        return file_verdict::hard_linked;
    return file_verdict::readable;
}

// Opens the file looked at, and holds it only if it is still that file.
file_judgement open_looked_at(const resolved_entry &entry, const struct stat &looked_at,
                              open_file &file)
{
    // O_NONBLOCK: should a FIFO be put in the file's place, opening it
    // must not wait for a writer.
    unique_fd fd(openat(fd_of(entry.parent), entry.name.c_str(),
                        O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW));
    if (!fd)
        return cannot_open(errno);
    struct stat opened;
    if (fstat(fd.get(), &opened) != 0)
        return cannot_open(errno);
    if (opened.st_dev != looked_at.st_dev || opened.st_ino != looked_at.st_ino)
        return verdict_of(file_verdict::replaced_while_opened, opened);
    file.reset(fdopen(fd.get(), "r"));
    if (!file)
        return cannot_open(errno);
    fd.release();
    return verdict_of(file_verdict::readable, opened);
}

// The file behind a way that could not be walked or trusted.
file_judgement refused_on_the_way(const directory_judgement &way)
{
    file_judgement judgement = cannot_open(way.error);
    if (way.verdict != directory_verdict::cannot_open)
        judgement.verdict = file_verdict::untrusted_directory;
    judgement.directory = way;
    return judgement;
}

// Looks at the entry resolved, judges it and opens it.
file_judgement judge_entry(const path_resolver &resolver, const resolved_entry &entry,
                           long long most_bytes, open_file &file)
{
    // O_PATH opens nothing: no device, FIFO or terminal sees it.
    unique_fd look(
        openat(fd_of(entry.parent), entry.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!look)
        return cannot_open(errno);
    struct stat status;
    if (fstat(look.get(), &status) != 0)
        return cannot_open(errno);
    if (S_ISLNK(status.st_mode))
        return cannot_open(ELOOP);  // a link put in place while resolving
    if (directory_judgement last = resolver.judge_last(entry, status); !is_trusted(last)) {
        file_judgement judgement = refused_on_the_way(last);
        judgement.status = status;
        return judgement;
    }
    file_verdict verdict = judge_status(status, look.get(), resolver.policy(), most_bytes);
    if (verdict != file_verdict::readable)
        return verdict_of(verdict, status);
    return open_looked_at(entry, status, file);
}

}  // namespace

file_judgement judge_description_file(const path_resolver &resolver, const walk_position &directory,
                                      const std::string &name, open_file &file)
{
    resolved_entry entry;
    directory_judgement way = resolver.resolve_entry(directory, name, entry);
    if (!is_trusted(way))
        return refused_on_the_way(way);
    return judge_entry(resolver, entry, most_description_bytes, file);
}

file_judgement judge_description_file(const path_resolver &resolver, const std::string &path,
                                      open_file &file, long long most_bytes)
{
    resolved_entry entry;
    directory_judgement way = resolver.resolve_entry(path, entry);
    if (!is_trusted(way))
        return refused_on_the_way(way);
    return judge_entry(resolver, entry, most_bytes, file);
}
