// One tool that the menu offers, as a description line gives it.
#pragma once

#include <string>

// All five fields are always set.
struct tool_entry {
    std::string name;         // menu label; translated by prepare_tool_catalogue
    std::string command;      // shell command line run for the tool
    std::string text_domain;  // message domain of the name
    std::string locale_dir;   // directory bound to that domain
    std::string file_name;    // description file it came from; orders equal names

    friend bool operator==(const tool_entry &, const tool_entry &) = default;
};
