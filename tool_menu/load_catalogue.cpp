// Walks the drop-in directories and hands each description file on.
#include "tool_catalogue.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

const char *const drop_in_directories[drop_in_directory_count] = {
    "/etc/quarvel.d",
    "/usr/share/quarvel/quarvel.d",
};

namespace {

// Leftovers of the package manager, hidden files and editor backups are no
// tool descriptions.
bool is_passed_over(const char *path)
{
    static const char *const marks[] = {"/.", ".rpmorig", ".rpmsave", ".rpmnew"};
    for (const char *mark : marks)
        if (std::strstr(path, mark) != nullptr)
            return true;
    return std::strpbrk(path, "!~#") != nullptr;
}

// Only regular files are read: a FIFO would block the menu for ever and a
// device may never end.
bool is_regular_file(const char *path)
{
    struct stat status;
    return stat(path, &status) == 0 && S_ISREG(status.st_mode);
}

void read_directory(const char *directory, tool_catalogue *catalogue)
{
    DIR *listing = opendir(directory);
    if (listing == nullptr)
        return;
    while (const dirent *entry = readdir(listing)) {
        char path[4096 + 256 + 2];
        std::snprintf(path, sizeof path, "%s/%.255s", directory, entry->d_name);
        if (is_passed_over(path) || !is_regular_file(path))
            continue;
        FILE *file = std::fopen(path, "r");
        if (file == nullptr)
            continue;
        read_description_file(file, entry->d_name, catalogue);
        std::fclose(file);
    }
    closedir(listing);
}

}  // namespace

tool_catalogue load_tool_catalogue_from(const char *const *directories, int directory_count)
{
    tool_catalogue catalogue{nullptr, 0};
    for (int i = 0; i < directory_count; ++i)
        read_directory(directories[i], &catalogue);
    return catalogue;
}

tool_catalogue load_tool_catalogue()
{
    return load_tool_catalogue_from(drop_in_directories, drop_in_directory_count);
}
