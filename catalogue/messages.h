// setup's own texts: translated printf formats, and the one way it reports
// an error and stops.
#pragma once

// Marks a text for the message template where it is looked up later than
// it is written; gives the text as it is.
constexpr const char *gettext_noop(const char *text)
{
    return text;
}

// The translation of english in the default domain, or english itself when
// the translation would read other arguments than english does or asks for
// a field wider than field_width_limit.
const char *translated_format(const char *english);

// Writes the translation of english_format, filled in with the arguments,
// to standard error and ends the process with status 1. Where the
// translation cannot be formatted with these arguments, english_format is
// written instead.
[[noreturn]] void fatal_error(const char *english_format, ...)
    __attribute__((format(printf, 1, 2)));
