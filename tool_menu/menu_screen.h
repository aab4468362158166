// The full-screen tool list and the running of the chosen tools.
#pragma once

#include "tool_catalogue.h"

// Room of the buffer for one row label, terminator included.
constexpr int row_label_size = 2048;

// Room of the buffer for the root line, terminator included.
constexpr int root_line_size = 81;

// Shows the prepared catalogue (at least one entry) and runs the chosen
// tools until "Quit" is chosen; returns once the terminal is given back.
// Ends the process with status 1 when the screen cannot be set up or is
// lost.
void run_tool_menu(const tool_catalogue &catalogue);

// Leaves in label (row_label_size bytes) the row text for a tool name: the
// name trimmed of white space, with one blank before it and one white-space
// character after it. A label cut short ends after its last whole
// character.
void format_row_label(const char *name, char *label);

// Leaves in line (root_line_size bytes) the root line made from the format
// and the version. A line cut short ends after its last whole character.
// False, with an empty line, when the format cannot be formatted.
bool format_root_line(char *line, const char *format, const char *version);
