// What quarvel-check reports about tool description files: what setup
// makes of every line and why, every file it passes over, where it will
// surprise, and the menu that results.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// Reads the files and directories named, in order, or else the drop-in
// directories, with setup's own code, and writes the report on out in the
// locale in force. Returns 1 when a line naming a tool is ignored or a file
// is passed over for what it is rather than for its name, else 0.
int check_description_files(const std::vector<std::string> &paths, FILE *out);
