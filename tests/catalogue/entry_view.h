// Prints a tool entry field by field when an expectation about it fails.
#pragma once

#include <ostream>

#include "tool_catalogue.h"

inline void PrintTo(const tool_entry &entry, std::ostream *out)
{
    *out << "{name \"" << entry.name << "\", command \"" << entry.command << "\", domain \""
         << entry.text_domain << "\", dir \"" << entry.locale_dir << "\", file \""
         << entry.file_name << "\"}";
}
