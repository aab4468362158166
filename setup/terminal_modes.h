// The terminal as setup found it: its modes, recorded before the screen is
// taken, and given back on every way out, the signals that end setup
// included.
#pragma once

#include <string>

// Records the terminal's modes and what gives its screen back (from the
// terminal type that require_screen_terminal loaded), and makes hang-up,
// interrupt, quit and termination give the terminal back before they end
// setup by the same signal. Call once, right before the screen is taken.
void hold_terminal();

// The terminal is the tool's from now on: a signal ends setup without
// touching it.
void lend_terminal_to_tool();

// The tool has ended: the terminal is the menu's again.
void take_terminal_back();

// Sets the recorded modes on the terminal again.
void restore_terminal_modes();

// After newtFinished: the recorded modes once more, and the signals end
// setup with nothing left to give back. Also run at exit.
void give_terminal_back();

// What leaves a screen of the given rows as newtFinished leaves it, for
// the loaded terminal type: the cursor shown and on the last line,
// attributes and colours reset, that line cleared, the alternate screen
// left.
std::string screen_reset_text(int rows);
