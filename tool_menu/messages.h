// setup's own texts: translated printf formats, and the one way it reports
// an error and stops.
#pragma once

// The translation of english in the default domain, or english itself when
// the translation would read other arguments than english does.
const char *translated_format(const char *english);

// Writes the translation of english_format, filled in with the arguments,
// to standard error and ends the process with status 1.
[[noreturn]] void fatal_error(const char *english_format, ...)
    __attribute__((format(printf, 1, 2)));
