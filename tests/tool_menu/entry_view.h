// Compares tool entries field by field in expectations, and prints them
// when one fails.
#pragma once

#include <ostream>
#include <tuple>

#include "tool_catalogue.h"

inline bool operator==(const tool_entry &first, const tool_entry &second)
{
    auto fields = [](const tool_entry &e) {
        return std::tie(e.name, e.command, e.text_domain, e.locale_dir, e.file_name);
    };
    return fields(first) == fields(second);
}

inline void PrintTo(const tool_entry &entry, std::ostream *out)
{
    *out << "{name \"" << entry.name << "\", command \"" << entry.command << "\", domain \""
         << entry.text_domain << "\", dir \"" << entry.locale_dir << "\", file \""
         << entry.file_name << "\"}";
}
