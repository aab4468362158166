// Which entries of a drop-in directory setup reads, and how it opens them
// so that root runs only what root's own files describe.
#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>

#include "description_file.h"
#include "path_resolver.h"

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
    untrusted_directory,    // the way to it fails the resolver's trust policy
    too_large,              // more than most_description_bytes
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

// Opens the entry name of the directory opened as directory, resolved and
// judged by resolver. The entry is looked at before it is opened, symbolic
// links resolved: only a regular file on a real file system, of at most
// most_description_bytes, is opened, without blocking or taking a
// terminal, and it counts only if the descriptor shows the file looked
// at. By the resolver's policy, the file must also be writable by neither
// group nor others (staged, root_only), belong to root and have a single
// name (root_only), or be root's own in a directory that others may write
// (root_reach). file holds it when the verdict is readable.
file_judgement judge_description_file(const path_resolver &resolver, const walk_position &directory,
                                      const std::string &name, open_file &file);

// The same for a path, resolved from where resolver begins, with the
// limit of its size given: a message catalogue has its own.
file_judgement judge_description_file(const path_resolver &resolver, const std::string &path,
                                      open_file &file,
                                      long long most_bytes = most_description_bytes);
