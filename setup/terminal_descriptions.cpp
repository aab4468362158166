// Keeps terminal descriptions that root may not trust out of the screen
// library's search, by what the environment names while it searches.
#include "terminal_descriptions.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

std::optional<std::string> variable(const char *name)
{
    const char *value = std::getenv(name);
    if (value == nullptr)
        return std::nullopt;
    return std::string(value);
}

void set_variable(const char *name, const std::optional<std::string> &value)
{
    if (value)
        setenv(name, value->c_str(), 1);
    else
        unsetenv(name);
}

// What a description that root may not trust gives as the reason: its
// owner, or its mode.
directory_judgement refused_description(const std::string &path, const struct stat &status)
{
    directory_judgement judgement;
    judgement.verdict = status.st_uid != 0 ? directory_verdict::not_owned_by_root
                                           : directory_verdict::writable_by_others;
    judgement.failed_path = path;
    judgement.owner = status.st_uid;
    judgement.mode = status.st_mode & 07777;
    judgement.policy = trust_policy::root_only;
    return judgement;
}

// The description of the type in the directory, where the library looks
// for it: below the type's first character, as it stands or in hex. Each
// that is there, its links followed, must lie in directories that root
// may trust and be root's, writable by neither group nor others.
directory_judgement judge_type_description(const std::string &directory, const std::string &type)
{
    if (type.empty())
        return {};
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(type[0]));
    for (const std::string &subdirectory : {type.substr(0, 1), std::string(hex)}) {
        std::string path = directory;
        path += "/";
        path += subdirectory;
        path += "/";
        path += type;
        std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr),
                                                         &std::free);
        if (!real)
            continue;
        std::string resolved = real.get();
        std::size_t slash = resolved.rfind('/');
        opened_directory parent;
        directory_judgement way = path_resolver(trust_policy::root_only)
                                      .open_directory(resolved.substr(0, slash), parent);
        if (!is_trusted(way))
            return way;
        struct stat status {};
        std::string name = resolved.substr(slash + 1);
        if (fstatat(parent.listing.get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (status.st_uid != 0 || (status.st_mode & (S_IWGRP | S_IWOTH)) != 0)
            return refused_description(resolved, status);
    }
    return {};
}

// Judged as the directories of root's catalogues are, with the type's
// description in it; noted where passed over.
bool trusted(const std::string &path, std::vector<passed_over_directory> &passed_over)
{
    opened_directory directory;
    directory_judgement judgement =
        path_resolver(trust_policy::root_only).open_directory(path, directory);
    if (is_trusted(judgement)) {
        const char *type = std::getenv("TERM");
        judgement = judge_type_description(path, type != nullptr ? type : "");
    }
    if (!is_trusted(judgement))
        passed_over.push_back({path, judgement});
    return is_trusted(judgement);
}

// The entries of a list separated by colons that root may trust. An empty
// entry would have the library search "/".
std::string trusted_entries(const std::string &list,
                            std::vector<passed_over_directory> &passed_over)
{
    std::string kept;
    for (std::size_t start = 0;;) {
        std::size_t colon = list.find(':', start);
        std::string entry = list.substr(start, colon - start);
        if (!entry.empty() && trusted(entry, passed_over))
            kept += (kept.empty() ? "" : ":") + entry;
        if (colon == std::string::npos)
            return kept;
        start = colon + 1;
    }
}

}  // namespace

trusted_descriptions_only::trusted_descriptions_only()
{
    for (const char *name : {"TERMINFO_DIRS", "TERMINFO", "HOME"})
        saved_.push_back({name, variable(name)});

    if (const std::optional<std::string> &list = saved_[0].value) {
        std::string kept = trusted_entries(*list, passed_over_);
        set_variable("TERMINFO_DIRS", kept.empty() ? std::nullopt : std::optional(kept));
    }
    // An empty TERMINFO names no directory: it is passed over too.
    if (const std::optional<std::string> &directory = saved_[1].value) {
        if (directory->empty() || !trusted(*directory, passed_over_))
            set_variable("TERMINFO", std::nullopt);
    }
    if (const std::optional<std::string> &home = saved_[2].value) {
        if (!trusted(*home + "/.terminfo", passed_over_))
            set_variable("HOME", std::nullopt);
    }
}

trusted_descriptions_only::~trusted_descriptions_only()
{
    for (const saved_variable &saved : saved_)
        set_variable(saved.name, saved.value);
}

std::optional<passed_over_directory>
first_refused_directory(const std::vector<passed_over_directory> &passed_over)
{
    for (const passed_over_directory &directory : passed_over) {
        struct stat status {};
        bool there = stat(directory.path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
        if (there && directory.judgement.verdict != directory_verdict::cannot_open)
            return directory;
    }
    return std::nullopt;
}
