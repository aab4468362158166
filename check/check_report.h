// What quarvel-check reports about tool description files: what setup
// makes of every line and why, every file it passes over, where it will
// surprise, and the menu that results.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "path_resolver.h"

// How the files are read and what counts.
struct check_options {
    // A staged tree, opened by open_staged_tree (check_paths.h): the files, directories,
    // commands and catalogues are looked up in it, the last two then on
    // the running system too. Not in a tree for the running system alone.
    path_resolver tree{trust_policy::staged};
    // Every warning counts as a fault.
    bool strict = false;
    // The drop-in directories are read too, for the menu and for names
    // that clash with those of the files named; nothing else of them is
    // reported.
    bool with_installed = false;
    // Lines that name no tool (empty, comments) are reported too.
    bool verbose = false;
    // Languages whose translations are looked up in the catalogue files
    // themselves, a menu for each; empty to translate with gettext in the
    // locale in force.
    std::vector<std::string> languages;
    // Every language that one of the domains checked has a catalogue for.
    bool every_language = false;
};

// Reads the files and directories named, in order, or else the drop-in
// directories, with setup's own code, and writes the report on out in the
// locale in force. Returns 1 when a line naming a tool is ignored or a file
// is passed over for what it is rather than for its name (or, when strict,
// anything is warned about), else 0.
int check_description_files(const std::vector<std::string> &paths, const check_options &options,
                            FILE *out);
