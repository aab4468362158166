// The one way setup and quarvel-check reach a file or directory: one
// component at a time, from the running system's "/" or from the top of a
// staged tree, every directory and link on the way judged by a trust
// policy on the descriptor it was opened as, so that no rename can put
// another in its place, and so that within a tree no link and no ".."
// leads out of it.
#pragma once

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "unique_fd.h"

// What the directories and links on the way must be.
enum class trust_policy {
    // Nothing is judged; the kernel's own permissions alone.
    none,
    // A staged tree as it will be installed: no directory in it that group
    // or others may write; the owners do not count, as the packaging tools
    // give the files to root.
    staged,
    // setup's own: every directory, "/" included, belongs to root and may
    // be written by neither group nor others (a sticky bit does not excuse
    // it).
    root_only,
    // Root reading for another user: no link and no directory that a user
    // other than root owns or may change; in a directory that others may
    // write, a sticky bit protects root's own entries only.
    root_reach,
    // Root opening a path that another user may have made, such as the top
    // of that user's staged tree: no link that a user other than root owns.
    root_links,
};

enum class directory_verdict {
    trusted,
    cannot_open,        // a directory on the way is missing, not one, or refused
    not_owned_by_root,  // a directory (or, for root_reach, a link or entry) belongs to another user
    writable_by_others,  // group or others may write a directory on the way
};

// What became of resolving a path, and where it failed.
struct directory_judgement {
    directory_verdict verdict = directory_verdict::trusted;
    std::string failed_path;                   // what failed, as reached (links resolved), as shown
    int error = 0;                             // errno, after cannot_open
    unsigned owner = 0;                        // user ID and mode of what failed
    unsigned mode = 0;                         // (the bits of 07777), after the other verdicts
    trust_policy policy = trust_policy::none;  // that judged it
};

inline bool is_trusted(const directory_judgement &judgement)
{
    return judgement.verdict == directory_verdict::trusted;
}

// Symbolic links followed in one resolution before it gives up with ELOOP.
constexpr int most_links_followed = 40;

// Where a resolution stands: the directories entered from where it began
// down to the current one, each held open, so that ".." goes back the way
// it came and never above where it began.
struct walk_position {
    struct level {
        std::shared_ptr<const unique_fd> directory;
        // Others may write it, but its sticky bit protects root's own
        // entries (root_reach only).
        bool shared_sticky = false;
    };
    std::vector<level> levels;
    std::string path;  // of the current directory, as reached, links resolved
};

// The descriptor of the directory where the position stands.
inline int fd_of(const walk_position &position)
{
    return position.levels.back().directory->get();
}

// A path resolved to the directory that holds its last component, and that
// component's name: never a symbolic link, unless one was put there while
// resolving; "." when the path ends in a directory.
struct resolved_entry {
    walk_position parent;
    std::string parent_path;  // as shown
    std::string name;
};

// A directory opened for listing, and where it stands for its entries.
struct opened_directory {
    unique_fd listing;
    walk_position at;
};

class path_resolver {
public:
    // Resolves from the running system's "/"; a relative path is taken
    // from the working directory.
    explicit path_resolver(trust_policy policy = trust_policy::root_only);

    // Resolves within the directory tree that path names, as if it were
    // "/": every path, links and ".." included, stays in it, and a
    // relative path is taken from its top. Its top is not judged; what
    // lies below it is, by policy. Run by root, no link that another user
    // owns is followed on the way to the top. After a failure (a missing
    // tree, an empty path, no directory, such a link) resolver is left as
    // it was.
    static directory_judgement open_tree(const std::string &path, trust_policy policy,
                                         path_resolver &resolver);

    // The same resolver (the same tree, if any) under another policy.
    path_resolver with_policy(trust_policy policy) const;

    trust_policy policy() const { return policy_; }
    bool in_tree() const { return tree_ != nullptr; }
    // A path of the tree as reported: the tree's own path in front of it.
    // Outside a tree, the path itself.
    std::string shown(const std::string &path) const;

    // Opens the directory at path for listing its entries.
    directory_judgement open_directory(const std::string &path, opened_directory &directory) const;

    // Resolves path to its last component, absolute or taken from where
    // the resolution begins (the working directory, or the tree's top).
    directory_judgement resolve_entry(const std::string &path, resolved_entry &entry) const;
    // The same for a path relative to a directory opened before.
    directory_judgement resolve_entry(const walk_position &from, const std::string &path,
                                      resolved_entry &entry) const;

    // Judges the last component, looked at as status, for the policy: for
    // root_reach, an entry of a directory that others may write must be
    // root's own.
    directory_judgement judge_last(const resolved_entry &entry, const struct stat &status) const;

    // The status of what path leads to, links followed; false with errno
    // set when it cannot be reached.
    bool status_of(const std::string &path, struct stat &status) const;
    // The same for a path relative to a directory opened before.
    bool status_of(const walk_position &from, const std::string &path, struct stat &status) const;

private:
    friend class path_walk;
    std::shared_ptr<const unique_fd> tree_;  // null for the running system
    std::string tree_shown_;
    trust_policy policy_;
};
