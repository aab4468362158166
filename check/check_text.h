// The texts of quarvel-check, looked up in its own message domain and
// written so that nothing they quote can drive the terminal.
#pragma once

#include <cstdarg>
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

// The translation of english_format, on the terms of print_translated,
// filled in with the arguments.
std::string translated_text(const char *english_format, va_list arguments);
// The same with the plural form that count takes in the language of
// messages: english_singular for one, english_plural for any other count.
std::string translated_counted_text(const char *english_singular, const char *english_plural,
                                    unsigned long count, va_list arguments);

// The system's text for errnum, in the language of the report: as
// strerror gives it where quarvel-check's own texts are translated, in
// English where they stay English.
const char *system_message(int errnum);
