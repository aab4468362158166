// The full-screen tool list and the running of the chosen tools.
#pragma once

#include "tool_catalogue.h"

// Shows the prepared catalogue (at least one entry) and runs the chosen
// tools until "Quit" is chosen; returns once the terminal is given back.
// Ends the process with status 1 when the screen cannot be set up or is
// lost.
void run_tool_menu(const tool_catalogue &catalogue);
