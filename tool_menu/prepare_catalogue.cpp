// Readies the gathered catalogue for the menu: translated, sorted, and
// with each name shown once.
#include "tool_catalogue.h"

#include <libintl.h>

#include <algorithm>
#include <clocale>
#include <cstring>

namespace {

// Each entry binds its own domain just before its own lookup, so entries
// naming one domain with different directories each use their own.
void translate_names(tool_catalogue *catalogue)
{
    for (int i = 0; i < catalogue->count; ++i) {
        tool_entry &entry = catalogue->entries[i];
        bindtextdomain(entry.text_domain, entry.locale_dir);
        entry.name = dcgettext(entry.text_domain, entry.name, LC_MESSAGES);
    }
}

// A stable sort keeps gathering order among entries that compare equal (one
// file name in both directories), so the one from the first directory wins.
void sort_entries(tool_catalogue *catalogue)
{
    std::stable_sort(catalogue->entries, catalogue->entries + catalogue->count,
                     [](const tool_entry &first, const tool_entry &second) {
                         return compare_tool_entries(&first, &second) < 0;
                     });
}

// Keeps the first entry of every run of byte-equal names.
void remove_repeats(tool_catalogue *catalogue)
{
    tool_entry *entries = catalogue->entries;
    for (int current = 0; current + 1 < catalogue->count; ++current) {
        int next = current + 1;
        while (next < catalogue->count &&
               std::strcmp(entries[next].name, entries[current].name) == 0)
            ++next;
        int removed = next - current - 1;
        if (removed == 0)
            continue;
        std::copy(entries + next, entries + catalogue->count, entries + current + 1);
        catalogue->count -= removed;
    }
}

}  // namespace

int compare_tool_entries(const tool_entry *first, const tool_entry *second)
{
    int order = std::strcoll(first->name, second->name);
    return order != 0 ? order : std::strcoll(first->file_name, second->file_name);
}

void prepare_tool_catalogue(tool_catalogue *catalogue)
{
    translate_names(catalogue);
    sort_entries(catalogue);
    remove_repeats(catalogue);
}
