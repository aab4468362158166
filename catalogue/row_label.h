// The text of one row of the tool list, as setup shows it and quarvel-check
// prints it.
#pragma once

#include <string>

// Room of the buffer for one row label, terminator included.
constexpr int row_label_size = 2048;

// The row's text for a tool name before the screen's notation of controls:
// the name trimmed of white space, with one blank before it and one
// white-space character after it, cut to the buffer after its last whole
// character.
std::string row_text(const char *name);

// Leaves in label (row_label_size bytes) the row_text of a tool name, its
// TABs and invisible or bidirectional controls shown as shown_controls
// shows them. A label cut short ends after its last whole character.
void format_row_label(const char *name, char *label);
