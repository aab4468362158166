// The tool catalogue: every tool that the drop-in directories describe.
#pragma once

#include <cstdio>

// One tool offered by the menu. All five strings are always set and are
// never freed.
struct tool_entry {
    char *name;         // menu label; translated by prepare_tool_catalogue
    char *command;      // shell command line run for the tool
    char *text_domain;  // message domain of the name
    char *locale_dir;   // directory bound to that domain
    char *file_name;    // description file it came from; orders equal names
};

// The entries in gathering order (or, once prepared, in menu order).
struct tool_catalogue {
    tool_entry *entries;
    int count;
};

// The two drop-in directories, in the order they are read.
constexpr int drop_in_directory_count = 2;
extern const char *const drop_in_directories[drop_in_directory_count];

// Gathers the tools of both drop-in directories. Anything unreadable
// contributes nothing; never prints, never fails.
tool_catalogue load_tool_catalogue();

// Gathers the tools of the given directories, in order, into a new
// catalogue. load_tool_catalogue calls it with the fixed pair.
tool_catalogue load_tool_catalogue_from(const char *const *directories, int directory_count);

// Adds one entry per accepted line of an open description file.
// file_name is the file's name without its directory.
void read_description_file(FILE *file, const char *file_name, tool_catalogue *catalogue);

// Translates every name in its own domain, sorts, and drops entries whose
// name equals the one before. Expects at least one entry.
void prepare_tool_catalogue(tool_catalogue *catalogue);

// Orders by name, then by file name, both under the locale's collation.
int compare_tool_entries(const tool_entry *first, const tool_entry *second);
