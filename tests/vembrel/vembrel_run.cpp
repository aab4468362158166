// Runs of the vembrel that this build made.
#include "vembrel_run.h"

#include <utility>

program_run vembrel_run(std::vector<std::string> arguments, std::string input)
{
    program_run run;
    run.path = VEMBREL_PATH;
    run.argv = {"vembrel"};
    run.argv.insert(run.argv.end(), arguments.begin(), arguments.end());
    run.environment = std::vector<std::string>{};
    run.input = std::move(input);
    return run;
}
