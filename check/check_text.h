// The texts of quarvel-check, looked up in its own message domain.
#pragma once

#include <cstdio>

// The message domain of quarvel-check's own texts.
constexpr char check_text_domain[] = "quarvel-check";

// Writes the translation of english_format, filled in with the arguments,
// on out. A translation that would read other arguments is not used.
void print_translated(FILE *out, const char *english_format, ...)
    __attribute__((format(printf, 2, 3)));

// Writes place, ": ", the translated message and a line feed on out: the
// "FILE:LINE: message" form that editors and build logs understand.
void report_at(FILE *out, const char *place, const char *english_format, ...)
    __attribute__((format(printf, 3, 4)));

// As report_at, with the plural form that count takes in the language of
// messages: english_singular for one, english_plural for any other count.
void report_counted_at(FILE *out, const char *place, const char *english_singular,
                       const char *english_plural, unsigned long count, ...)
    __attribute__((format(printf, 4, 6)));
