// Runs a tool's command line through the shell on the terminal.
#pragma once

#include <string>

// Runs the command with /bin/sh -c on the terminal, in the modes that
// hold_terminal recorded, and waits for it to end, as system() would; the
// modes are set again once it has ended. Gives 0 once a shell ran,
// whatever its status, otherwise the error number of what kept the shell
// from starting.
int run_tool_command(const std::string &command);
