// The one place where vembrel reports what went wrong with its standard streams.
#pragma once

// Writes "NAME: ACTION error: REASON\n" to standard error, with the recorded
// program name and the system's text for error_number. ACTION is "read" or
// "write".
void report_stream_error(const char *action, int error_number);

// Reports the error as report_stream_error does and ends the process with
// status 1.
[[noreturn]] void exit_on_stream_error(const char *action, int error_number);

// Writes "NAME: PROBLEM\n" to standard error, with the recorded program
// name, and ends the process with status 1.
[[noreturn]] void exit_on_stream_problem(const char *problem);
