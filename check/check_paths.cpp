// Resolves what quarvel-check reads: a path that leads into a drop-in
// directory is judged as setup judges it there; any other as it will be
// once installed, and in a staged tree within it.
#include "check_paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "description_file.h"
#include "tool_catalogue.h"

std::string real_path(const std::string &path)
{
    char *resolved = realpath(path.c_str(), nullptr);
    if (resolved == nullptr)
        return {};
    std::string result = resolved;
    std::free(resolved);
    return result;
}

namespace {

std::string directory_part(const std::string &path)
{
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string name_part(const std::string &path)
{
    return path.substr(path.rfind('/') + 1);
}

// "dir/" and "dir" name one directory; "dir//name" would read badly.
std::string without_trailing_slashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// Whether directory is a drop-in directory, found by its real path.
bool is_drop_in(const std::string &directory)
{
    std::string real = real_path(directory);
    return !real.empty() && std::ranges::any_of(drop_in_directories, [&](const char *drop_in) {
        return real == real_path(drop_in);
    });
}

// Outside the drop-in directories, root reads for another user only where
// no other user could lead it; any other user reads what it may anyway.
path_resolver as_installed()
{
    return path_resolver(geteuid() == 0 ? trust_policy::root_reach : trust_policy::none);
}

// Whether path, absolute as installed, names in the tree a regular file
// that root may run: one with an execute bit. Neither the owner nor the
// directories on the way are judged, as setup judges none of them.
bool staged_executable(const path_resolver &tree, const std::string &path)
{
    struct stat status {};
    return tree.with_policy(trust_policy::none).status_of(path, status) &&
           S_ISREG(status.st_mode) && (status.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
}

}  // namespace

check_operand resolve_operand(const std::string &operand, const path_resolver &tree)
{
    check_operand resolved;
    resolved.path = operand;
    struct stat status;
    if (tree.in_tree()) {
        resolved.resolver = tree;
        resolved.is_directory = tree.status_of(operand, status) && S_ISDIR(status.st_mode);
    } else if (stat(operand.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
        resolved.is_directory = true;
        resolved.resolver =
            is_drop_in(operand) ? path_resolver(trust_policy::root_only) : as_installed();
    } else if (std::string real = real_path(operand);
               !real.empty() && is_drop_in(directory_part(real))) {
        resolved.resolver = path_resolver(trust_policy::root_only);
        resolved.path = real;
        resolved.shown_as = operand;
    } else {
        resolved.resolver = as_installed();
        resolved.replaces = name_part(real.empty() ? operand : real);
    }
    if (resolved.is_directory)
        resolved.path = without_trailing_slashes(operand);
    return resolved;
}

path_resolver drop_in_resolver(const path_resolver &tree)
{
    return tree.in_tree() ? tree : path_resolver(trust_policy::root_only);
}

directory_judgement open_staged_tree(const std::string &path, path_resolver &tree)
{
    if (without_trailing_slashes(path) == "/")
        return {};
    return path_resolver::open_tree(path, trust_policy::staged, tree);
}

std::string staged_program(const path_resolver &tree, const std::string &command)
{
    if (!tree.in_tree() || command.empty() || command.front() != '/')
        return {};
    for (const std::string &candidate : {command, command_program_part(command)})
        if (!candidate.empty() && staged_executable(tree, candidate))
            return tree.shown(candidate);
    return {};
}

std::string system_program(const std::string &command)
{
    return access(command.c_str(), X_OK) == 0 ? command : command_program_part(command);
}
