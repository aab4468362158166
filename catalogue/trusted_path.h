// Opening a directory that root may trust: every directory on the way to
// it, from "/" down and through every symbolic link, is judged as it is
// opened, so that no rename can put another directory in its place.
#pragma once

#include <string>

#include "unique_fd.h"

enum class directory_verdict {
    trusted,
    cannot_open,         // a directory on the way is missing, not one, or refused
    not_owned_by_root,   // a directory on the way belongs to another user
    writable_by_others,  // group or others may write a directory on the way
};

// What became of opening a directory, and where it failed.
struct directory_judgement {
    directory_verdict verdict = directory_verdict::trusted;
    std::string failed_path;  // the directory that failed, as reached: links resolved
    int error = 0;            // errno, after cannot_open
    unsigned owner = 0;       // user ID and mode of the directory that failed
    unsigned mode = 0;        // (the bits of 07777), after the other verdicts
};

inline bool is_trusted(const directory_judgement &judgement)
{
    return judgement.verdict == directory_verdict::trusted;
}

// Symbolic links followed in one resolution before it gives up with ELOOP.
constexpr int most_links_followed = 40;

// Opens the directory at path for reading its entries. It counts only if
// it and every directory reached on the way, "/" included, belongs to root
// and may be written by neither group nor others (a sticky bit does not
// excuse it); directory holds it only then. A relative path is taken from
// the working directory.
directory_judgement open_trusted_directory(const std::string &path, unique_fd &directory);

// The same, with the links resolved the same way; owners and modes are
// judged only when judge_owner_and_mode is set.
directory_judgement open_directory_resolved(const std::string &path, bool judge_owner_and_mode,
                                            unique_fd &directory);

// A path resolved to the directory that holds its last component, and
// that component's name: never a symbolic link, unless one was put there
// while resolving; "." when the path ends in a directory.
struct resolved_entry {
    unique_fd parent;         // opened with O_PATH: for the *at calls only
    std::string parent_path;  // as reached, links resolved
    std::string name;
};

// Resolves path, relative to the directory open as directory_fd (whose
// path is directory_path, used in what is reported) or absolute. Every
// directory the resolution enters is judged as open_directory_resolved
// judges.
directory_judgement resolve_entry(int directory_fd, const std::string &directory_path,
                                  const std::string &path, bool judge_owner_and_mode,
                                  resolved_entry &entry);
