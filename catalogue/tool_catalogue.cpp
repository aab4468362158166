// Gathers the tool catalogue from the drop-in directories, and readies it
// for the menu: translated, sorted, and with each name shown once.
#include "tool_catalogue.h"

#include <libintl.h>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <new>

#include "drop_in_walk.h"
#include "message_catalogue.h"

const std::array<const char *, 2> drop_in_directories = {
    "/etc/quarvel.d",
    "/usr/share/quarvel/quarvel.d",
};

namespace {

// Keeps the accepted lines; every other verdict contributes nothing.
class catalogue_gatherer : public walk_reader {
public:
    explicit catalogue_gatherer(tool_catalogue &catalogue) : catalogue_(catalogue) {}

    void line_read(const walked_file & /*file*/, const description_line &line) override
    {
        if (line.verdict != line_verdict::accepted)
            return;
        try {
            catalogue_.push_back(line.entry);
        } catch (const std::bad_alloc &) {
            // This line is left out; gathering goes on with the next.
        }
    }

private:
    tool_catalogue &catalogue_;
};

}  // namespace

tool_catalogue load_tool_catalogue_from(const std::vector<std::string> &directories)
{
    tool_catalogue catalogue;
    catalogue_gatherer gatherer(catalogue);
    path_resolver resolver(trust_policy::root_only);
    for (const std::string &directory : directories) {
        try {
            walk_directory(resolver, directory, gatherer);
        } catch (const std::bad_alloc &) {
            // The rest of this directory is lost; the next is still read.
        }
    }
    return catalogue;
}

tool_catalogue load_tool_catalogue()
{
    return load_tool_catalogue_from({drop_in_directories.begin(), drop_in_directories.end()});
}

// A domain whose catalogues root may not trust there is neither bound nor
// looked up: its names stay as written.
const char *tool_name_translator::translate(const tool_entry &entry)
{
    if (reserved_domain_ != nullptr && entry.text_domain == reserved_domain_)
        return entry.name.c_str();
    auto place = std::make_pair(entry.text_domain, entry.locale_dir);
    auto known = usable_.find(place);
    if (known == usable_.end())
        known =
            usable_
                .emplace(place,
                         is_usable(judge_message_catalogues(entry.locale_dir, entry.text_domain)))
                .first;
    if (!known->second)
        return entry.name.c_str();
    bindtextdomain(entry.text_domain.c_str(), entry.locale_dir.c_str());
    return dcgettext(entry.text_domain.c_str(), entry.name.c_str(), LC_MESSAGES);
}

namespace {

// Each entry binds its own domain just before its own lookup, so entries
// naming one domain with different directories each use their own.
void translate_tool_names(tool_catalogue &catalogue)
{
    tool_name_translator translator;
    for (tool_entry &entry : catalogue) {
        const char *translation = translator.translate(entry);
        if (translation != entry.name.c_str())
            entry.name = translation;
    }
}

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
