// Which entries of a drop-in directory setup reads, and how it opens them
// so that root runs only what root's own files describe.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

// Why an entry of a drop-in directory is read or not.
enum class file_verdict {
    readable,
    passed_over_by_name,  // hidden, a backup, or a package manager's leftover
    cannot_open,
    not_regular_file,
    not_owned_by_root,
    writable_by_others,  // group or others may write it
};

// The mark in path that has setup pass the entry over ("/.", ".rpmnew",
// "~", ...), or nullptr when the name passes.
const char *passed_over_mark(const std::string &path);

struct file_closer {
    void operator()(FILE *file) const { std::fclose(file); }
};
using open_file = std::unique_ptr<FILE, file_closer>;

// Opens path for reading without blocking on a FIFO or taking a terminal,
// and judges what was opened: only a regular file counts and, when
// judge_owner_and_mode is set, only one that root owns and that neither
// group nor others may write. file holds it when the verdict is readable;
// after cannot_open, errno says why.
file_verdict open_description_file(const std::string &path, bool judge_owner_and_mode,
                                   open_file &file);
