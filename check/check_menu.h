// The menu that setup will show of the accepted lines, in the locale in
// force or in each language looked up directly, with the names it leaves
// out and what keeps a name untranslated.
#pragma once

#include <string>
#include <vector>

#include "check_report.h"
#include "report_sink.h"
#include "tool_catalogue.h"

// Where an accepted line comes from, and how it ranks in gathering order.
struct line_origin {
    // The file, as a position in the paths of the files read, and the line.
    std::size_t file = 0;
    int number = 0;
    int piece_index = 0;
    // 0 for the first drop-in directory, 1 for the files named, 2 for the
    // second directory: the order setup reads them in once installed.
    int rank = 1;
    // From a file named, or a directory checked, rather than one read only
    // for the menu.
    bool checked = true;
};

// The accepted lines as they were read, their names translated unless
// looked up directly, and where each stands.
struct accepted_lines {
    tool_catalogue entries;
    std::vector<line_origin> origins;
    std::vector<std::string> paths;  // of the files read, each once
};

// Keeps an accepted line of the file at path.
void keep_line(accepted_lines &lines, const std::string &path, tool_entry entry,
               line_origin origin);

// Where accepted line i stands, FILE:LINE.
std::string place_of(const accepted_lines &lines, std::size_t i);

// Puts the lines in the order setup gathers them once the files checked are
// installed, then reports the lines that the menu leaves out for their names
// and the menu; a menu for each language when names are looked up directly,
// each after what keeps its names untranslated.
void report_menus(accepted_lines &lines, const check_options &options, report_sink &sink);
