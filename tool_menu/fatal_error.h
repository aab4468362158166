// The one way setup reports an error and stops.
#pragma once

// Writes the translation of english_format, filled in with the arguments,
// to standard error and ends the process with status 1.
[[noreturn]] void fatal_error(const char *english_format, ...)
    __attribute__((format(printf, 1, 2)));
