// Cuts texts to what the screen holds: after a number of bytes at a
// character boundary, or to a number of display columns.
#pragma once

#include <string>

// Ends the text after its last whole character, where a cut after a fixed
// number of bytes fell inside a multibyte character of the locale. A byte
// that starts no character counts as one character.
void drop_partial_character(char *text);

// The columns the screen takes to show the text: two for a double-width
// character; for what has no width of its own, as much as the screen
// library may take to show it (two for "^A", four for each byte of "<FF>").
int display_columns(const char *text);

// The longest start of the text, ending on a character boundary, that the
// screen shows in at most the given columns (none when columns is below 1).
std::string cut_to_columns(const char *text, int columns);
