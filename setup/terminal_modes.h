// The terminal as setup found it: its modes, recorded before the screen is
// taken, and given back on every way out and before every stop, the
// signals that end or stop setup included.
#pragma once

#include <sys/types.h>

#include <csignal>
#include <string>

// Returns once setup is in the terminal's foreground (at once where the
// terminal has no job control): in the background it stops, with its
// job, until the shell brings it to the foreground. Ends setup with an
// error where it cannot stop. Call before anything touches the terminal.
void wait_for_foreground();

// Records the terminal's modes and what gives its screen back (from the
// terminal type that require_screen_terminal loaded), and makes every
// signal that would end setup give the terminal back before it ends setup
// by the same signal, and every stop signal give it back before setup
// stops. Call once, right before the screen is taken.
void hold_terminal();

// The signals that hold_terminal handles: block them while the terminal
// changes hands.
sigset_t handled_signals();

// The terminal, where setup's process group is its foreground, for the
// tool's group to be made its foreground; -1 otherwise.
int terminal_to_lend();

// The terminal is the tool's from now on, the tool leading a process group
// of its own, which is the terminal's foreground if foreground is set: a
// signal that would end setup is passed on to that group, and ends setup
// once the tool has ended. Call with handled_signals blocked.
void lend_terminal_to_tool(pid_t child, bool foreground);

// The tool has stopped by the signal: setup stops too, with its own job,
// and continues the tool once it is continued. Call with handled_signals
// blocked.
void stop_with_tool(int signal);

// The tool has ended: the terminal, and its foreground where the tool's
// group had it, are the menu's again. Call with handled_signals blocked.
void take_terminal_back();

// Sets the recorded modes on the terminal again.
void restore_terminal_modes();

// After newtFinished: the recorded modes once more, and the signals end
// setup with nothing left to give back. Also run at exit.
void give_terminal_back();

// Whether setup may draw on the terminal: its process group is the
// terminal's foreground, or the terminal has no job control.
bool terminal_in_foreground();

// Becomes readable once setup has been continued in the foreground after
// a stop while the menu held the terminal: the screen must then be taken
// again and drawn anew. -1 before hold_terminal.
int redraw_request_descriptor();

// Reads every request that waits; true if there was any.
bool take_redraw_requests();

// What leaves a screen of the given rows as newtFinished leaves it, for
// the loaded terminal type: the cursor shown and on the last line,
// attributes and colours reset, that line cleared, the alternate screen
// left.
std::string screen_reset_text(int rows);
