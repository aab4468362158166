// The vembrel under test, ready to run through run_program.
#pragma once

#include <string>
#include <vector>

#include "run_program.h"

// A run of the vembrel under test with argv[0] "vembrel", the given
// arguments, an empty environment and the given input.
program_run vembrel_run(std::vector<std::string> arguments, std::string input = "");
