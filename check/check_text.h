// The texts of quarvel-check, looked up in its own message domain and
// written so that nothing they quote can drive the terminal.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "screen_text.h"

// The message domain of quarvel-check's own texts.
constexpr char check_text_domain[] = "quarvel-check";

// Writes the translation of english_format, filled in with the arguments,
// on out: the checker's own texts (usage, version, errors). A translation
// that would read other arguments, or asks for a field wider than
// field_width_limit, is not used.
void print_translated(FILE *out, const char *english_format, ...)
    __attribute__((format(printf, 2, 3)));

// Writes one line of the report, translated as print_translated does and
// escaped as escaped_text does, then a line feed.
void print_report_line(FILE *out, const char *english_format, ...)
    __attribute__((format(printf, 2, 3)));

// Writes place, ": ", the translated message and a line feed on out: the
// "FILE:LINE: message" form that editors and build logs understand, on
// one line, escaped as escaped_text does.
void report_at(FILE *out, const char *place, const char *english_format, ...)
    __attribute__((format(printf, 3, 4)));

// How many lines report_at and report_counted_at wrote whose English text
// begins with "warning:", since the program started.
unsigned long warnings_reported();

// The system's text for errnum, in the language of the report: as
// strerror gives it where quarvel-check's own texts are translated, in
// English where they stay English.
const char *system_message(int errnum);

// As report_at, with the plural form that count takes in the language of
// messages: english_singular for one, english_plural for any other count.
void report_counted_at(FILE *out, const char *place, const char *english_singular,
                       const char *english_plural, unsigned long count, ...)
    __attribute__((format(printf, 4, 6)));
