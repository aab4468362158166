// The root line across the top of setup's screen.
#pragma once

// Room of the buffer for the root line, terminator included.
constexpr int root_line_size = 81;

// Leaves in line (root_line_size bytes) the root line made from the format
// and the version. A line cut short ends after its last whole character.
// False, with an empty line, when the format cannot be formatted.
bool format_root_line(char *line, const char *format, const char *version);
