// Readies the gathered catalogue for the menu: translated, sorted, and
// with each name shown once.
#include <libintl.h>

#include <algorithm>
#include <clocale>
#include <cstring>

#include "tool_catalogue.h"

namespace {

// Each entry binds its own domain just before its own lookup, so entries
// naming one domain with different directories each use their own.
void translate_names(tool_catalogue &catalogue)
{
    for (tool_entry &entry : catalogue) {
        bindtextdomain(entry.text_domain.c_str(), entry.locale_dir.c_str());
        const char *translation =
            dcgettext(entry.text_domain.c_str(), entry.name.c_str(), LC_MESSAGES);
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

void prepare_tool_catalogue(tool_catalogue &catalogue)
{
    translate_names(catalogue);
    sort_entries(catalogue);
    remove_repeats(catalogue);
}
