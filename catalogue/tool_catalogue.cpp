// Gathers the tool catalogue from the drop-in directories, and readies it
// for the menu: translated, sorted, and with each name shown once.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <libintl.h>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <map>
#include <utility>

#include "description_file.h"
#include "drop_in_file.h"
#include "message_catalogue.h"
#include "tool_catalogue.h"
#include "trusted_path.h"
#include "unique_fd.h"

const std::array<const char *, 2> drop_in_directories = {
    "/etc/quarvel.d",
    "/usr/share/quarvel/quarvel.d",
};

namespace {

void read_directory(const std::string &directory, tool_catalogue &catalogue)
{
    unique_fd opened;
    if (!open_trusted_directory(directory, opened).trusted())
        return;
    // The listing reads its own descriptor; opened stays for the *at calls.
    unique_fd listing_fd(fcntl(opened.get(), F_DUPFD_CLOEXEC, 0));
    DIR *listing = listing_fd ? fdopendir(listing_fd.get()) : nullptr;
    if (listing == nullptr)
        return;
    listing_fd.release();
    while (const dirent *entry = readdir(listing)) {
        std::string path = directory + "/" + entry->d_name;
        open_file file;
        if (passed_over_mark(path) != nullptr ||
            judge_description_file(opened.get(), directory, entry->d_name, true, file).verdict !=
                file_verdict::readable)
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

// Each entry binds its own domain just before its own lookup, so entries
// naming one domain with different directories each use their own. A
// domain whose catalogues root may not trust there is neither bound nor
// looked up: its names stay as written.
void translate_tool_names(tool_catalogue &catalogue, const char *reserved_domain)
{
    std::map<std::pair<std::string, std::string>, bool> usable;
    for (tool_entry &entry : catalogue) {
        auto place = std::make_pair(entry.text_domain, entry.locale_dir);
        auto known = usable.find(place);
        if (known == usable.end())
            known = usable
                        .emplace(place, judge_message_catalogues(entry.locale_dir,
                                                                 entry.text_domain)
                                            .usable())
                        .first;
        if (!known->second ||
            (reserved_domain != nullptr && entry.text_domain == reserved_domain))
            continue;
        bindtextdomain(entry.text_domain.c_str(), entry.locale_dir.c_str());
        const char *translation =
            dcgettext(entry.text_domain.c_str(), entry.name.c_str(), LC_MESSAGES);
        if (translation != entry.name.c_str())
            entry.name = translation;
    }
}

namespace {

// A stable sort keeps gathering order among entries that compare equal (one
// file name in both directories), so the one from the first directory wins.
void sort_entries(tool_catalogue &catalogue)
{
    std::stable_sort(catalogue.begin(), catalogue.end(),
                     [](const tool_entry &first, const tool_entry &second) {
                         return compare_tool_entries(first, second) < 0;
                     });
}

// Keeps the first entry of every run of byte-equal names, in one pass.
void remove_repeats(tool_catalogue &catalogue)
{
    auto repeats = std::unique(
        catalogue.begin(), catalogue.end(),
        [](const tool_entry &kept, const tool_entry &next) { return kept.name == next.name; });
    catalogue.erase(repeats, catalogue.end());
}

}  // namespace

int compare_tool_entries(const tool_entry &first, const tool_entry &second)
{
    int order = std::strcoll(first.name.c_str(), second.name.c_str());
    return order != 0 ? order : std::strcoll(first.file_name.c_str(), second.file_name.c_str());
}

void order_tool_catalogue(tool_catalogue &catalogue)
{
    sort_entries(catalogue);
    remove_repeats(catalogue);
}

void prepare_tool_catalogue(tool_catalogue &catalogue)
{
    translate_tool_names(catalogue);
    order_tool_catalogue(catalogue);
}
