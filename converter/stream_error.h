// The one place where vembrel reports a failed read or write and ends.
#pragma once

/// Writes "NAME: ACTION error: REASON\n" to standard error, with the recorded
/// program name and the system's text for error_number, and ends the process
/// with status 1. ACTION is "read" or "write".
[[noreturn]] void exit_on_stream_error(const char *action, int error_number);
