// A catalogue seen as plain strings, for comparing in tests.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tool_catalogue.h"

// The fields are strings of their own, so the defaulted comparison goes by text, in all five
// fields.
struct entry_fields {
    std::string name, command, text_domain, locale_dir, file_name;
    bool operator==(const entry_fields &) const = default;
};

// Keeps the order of the catalogue. With a count of 0 entries is never touched, so it may be null.
inline std::vector<entry_fields> fields_of(const tool_catalogue &catalogue)
{
    std::vector<entry_fields> fields;
    for (int i = 0; i < catalogue.count; ++i) {
        const tool_entry &entry = catalogue.entries[i];
        fields.push_back(
            {entry.name, entry.command, entry.text_domain, entry.locale_dir, entry.file_name});
    }
    return fields;
}

// GoogleTest prints entries with this when an expectation fails; the quotes make blanks at either
// end of a field visible.
inline std::ostream &operator<<(std::ostream &out, const entry_fields &entry)
{
    return out << "{name \"" << entry.name << "\", command \"" << entry.command << "\", domain \""
               << entry.text_domain << "\", dir \"" << entry.locale_dir << "\", file \""
               << entry.file_name << "\"}";
}
