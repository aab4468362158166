// What setup learns of its terminal before it takes it over.
#pragma once

// Ends setup with an error that says why, unless standard input and output
// are terminals of a type that the screen library can drive, described in
// a directory that root may trust (terminal_descriptions.h). Loads that
// type's description, which the screen and terminal_modes then read.
void require_screen_terminal();

// Loads the description of a terminal type for the screen library, from
// the directories that the environment names (never from TERMCAP): 0, or
// -1 for a type it has no description of, -2 for one that cannot show the
// screen (no cursor addressing or no clearing).
int load_terminal_type(const char *type);

struct screen_size {
    int rows;
    int columns;
};

// The size the screen library will find on the terminal.
screen_size terminal_size();

// What turns off every kind of mouse reporting that a program may have
// turned on, on a terminal type that knows a mouse; nothing on another.
const char *mouse_reporting_off_text();
