// Runs programs from the tests, with any argv[0] and environment, and standard
// streams that the test chooses or captures.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

// What to run, and with which standard streams.
struct program_run {
    std::string path;               // file to execute
    std::vector<std::string> argv;  // the whole argv, argv[0] included
    // The whole environment; without one, the test's own is passed on.
    std::optional<std::vector<std::string>> environment;
    std::string input;   // standard input, when input_fd is -1
    int input_fd = -1;   // otherwise standard input
    int output_fd = -1;  // standard output; -1 captures it
};

// How a run ended.
struct program_outcome {
    std::string output;  // captured standard output
    std::string errors;  // captured standard error
    int status;          // exit status, or 128 + the signal that ended it
};

// Runs the program to its end, feeding and capturing the streams.
program_outcome run_program(const program_run &run);

// Starts path with argv and environment (the test's own if null) on the
// three given descriptors; returns the process ID.
pid_t start_program(const std::string &path, const std::vector<std::string> &argv,
                    const std::vector<std::string> *environment, int input_fd, int output_fd,
                    int error_fd);

// Waits for the process; returns its exit status, or 128 + signal. Where
// usage is given, it receives the resources that the process used, its
// processor time among them.
int wait_for_program(pid_t pid, rusage *usage = nullptr);
