// The tool catalogue: every tool that the drop-in directories describe.
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <vector>

// One tool offered by the menu. All five fields are always set.
struct tool_entry {
    std::string name;         // menu label; translated by prepare_tool_catalogue
    std::string command;      // shell command line run for the tool
    std::string text_domain;  // message domain of the name
    std::string locale_dir;   // directory bound to that domain
    std::string file_name;    // description file it came from; orders equal names

    friend bool operator==(const tool_entry &, const tool_entry &) = default;
};

// The entries in gathering order (or, once prepared, in menu order). A
// row of the menu carries its entry's position.
using tool_catalogue = std::vector<tool_entry>;

// The two drop-in directories, in the order they are read.
extern const std::array<const char *, 2> drop_in_directories;

// Gathers the tools of both drop-in directories. Anything unreadable or
// untrusted contributes nothing; never prints, never fails.
tool_catalogue load_tool_catalogue();

// Gathers the tools of the given directories, in order, into a new
// catalogue. load_tool_catalogue calls it with the fixed pair.
tool_catalogue load_tool_catalogue_from(const std::vector<std::string> &directories);

// Adds one entry per accepted line of an open description file.
// file_name is the file's name without its directory.
void read_description_file(FILE *file, const std::string &file_name, tool_catalogue &catalogue);

// Translates every name in its own domain, sorts, and drops entries whose
// name equals the one before. Expects at least one entry.
void prepare_tool_catalogue(tool_catalogue &catalogue);

// The two steps of prepare_tool_catalogue, for quarvel-check, which looks
// at the names between them. Translates each name in its own domain,
// bound to its own directory just before the lookup, if the catalogues
// there pass judge_message_catalogues; a name of reserved_domain (the
// caller's own, which binding would take over) is left as it is.
void translate_tool_names(tool_catalogue &catalogue, const char *reserved_domain = nullptr);
// Sorts by compare_tool_entries and drops each entry whose name equals
// the one before.
void order_tool_catalogue(tool_catalogue &catalogue);

// Orders by name, then by file name, both under the locale's collation;
// negative, zero or positive as strcoll.
int compare_tool_entries(const tool_entry &first, const tool_entry &second);
