// Walks the drop-in directories and hands each description file on.
#include <dirent.h>

#include "description_file.h"
#include "drop_in_file.h"
#include "tool_catalogue.h"

// Gathers tools from each directory in turn into one catalogue, in whatever order readdir lists
// the files; sorting comes later. Array order matters: when name and file name both compare equal,
// the stable sort keeps the /etc entry ahead.
const std::array<const char *, 2> drop_in_directories = {
    "/etc/quarvel.d",
    "/usr/share/quarvel/quarvel.d",
};

namespace {

void read_directory(const std::string &directory, tool_catalogue &catalogue)
{
    DIR *listing = opendir(directory.c_str());
    // A directory that cannot be opened adds nothing, and the remaining ones are still read.
    if (listing == nullptr)
        return;
    while (const dirent *entry = readdir(listing)) {
        std::string path = directory + "/" + entry->d_name;
        open_file file;
        // The mark is tested first, so a passed-over file is never opened.
        if (passed_over_mark(path) != nullptr ||
            open_description_file(path, true, file) != file_verdict::readable)
            continue;
        read_description_file(file.get(), entry->d_name, catalogue);
    }
    closedir(listing);
}

}  // namespace

tool_catalogue load_tool_catalogue_from(const std::vector<std::string> &directories)
{
    tool_catalogue catalogue;
    for (const std::string &directory : directories)
        read_directory(directory, catalogue);
    return catalogue;
}

tool_catalogue load_tool_catalogue()
{
    return load_tool_catalogue_from({drop_in_directories.begin(), drop_in_directories.end()});
}
