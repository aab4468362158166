// Keeps terminal descriptions that root may not trust out of the screen
// library's search, by what the environment names while it searches.
#include "terminal_descriptions.h"

#include <sys/stat.h>

#include <cstdlib>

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

// Judged as the directories of root's catalogues are; noted where passed
// over.
bool trusted(const std::string &path, std::vector<passed_over_directory> &passed_over)
{
    opened_directory directory;
    directory_judgement judgement =
        path_resolver(trust_policy::root_only).open_directory(path, directory);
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
