// Which entries of a drop-in directory setup reads, and how it opens them
// so that root runs only what root's own files describe.
#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>

#include "trusted_path.h"

// Why an entry of a drop-in directory is read or not.
enum class file_verdict {
    readable,
    passed_over_by_name,  // hidden, a backup, or a package manager's leftover
    cannot_open,
    not_regular_file,
    not_owned_by_root,
    writable_by_others,     // group or others may write it
    hard_linked,            // it has more than one name
    on_pseudo_file_system,  // proc, sysfs and the like: made up as read
    replaced_while_opened,  // what was opened is not what was looked at
    untrusted_directory,    // a link leads through a directory root may not trust
};

// The mark in path that has setup pass the entry over ("/.", ".rpmnew",
// "~", ...), or nullptr when the name passes.
const char *passed_over_mark(const std::string &path);

struct file_closer {
    void operator()(FILE *file) const { std::fclose(file); }
};
using open_file = std::unique_ptr<FILE, file_closer>;

// What became of one entry, with what is known of it.
struct file_judgement {
    file_verdict verdict = file_verdict::cannot_open;
    int error = 0;          // errno, after cannot_open
    struct stat status {};  // the file looked at, once it was
    // After untrusted_directory, the directory that failed; after
    // cannot_open on the way to a link's target, where it failed.
    directory_judgement directory;
};

// Opens the entry name of the directory open as directory_fd, whose path
// directory_path is used only in what is reported. The entry is looked at
// before it is opened, symbolic links resolved: only a regular file on a
// real file system is opened, without blocking or taking a terminal, and
// it counts only if the descriptor shows the file looked at. When
// judge_owner_and_mode is set, the file must also belong to root, be
// writable by neither group nor others and have a single name, and every
// directory a link leads through is judged as open_trusted_directory
// judges. file holds it when the verdict is readable.
file_judgement judge_description_file(int directory_fd, const std::string &directory_path,
                                      const std::string &name, bool judge_owner_and_mode,
                                      open_file &file);

// The same, giving only the verdict; after cannot_open, errno says why.
file_verdict open_description_file(int directory_fd, const std::string &name,
                                   bool judge_owner_and_mode, open_file &file);

// The same for a path, whose directory is opened as open_directory_resolved
// opens it, judged when judge_owner_and_mode is set.
file_judgement judge_description_file(const std::string &path, bool judge_owner_and_mode,
                                      open_file &file);
file_verdict open_description_file(const std::string &path, bool judge_owner_and_mode,
                                   open_file &file);
