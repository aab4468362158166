// The one way out of quarvel-check's report: every finding, with its place,
// kind and text, and the menu's lines go through one sink, which escapes,
// writes, counts and filters them.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <set>
#include <string>
#include <string_view>

// What a finding is: a fault sets the exit status, a warning does under
// --strict, a note never.
enum class finding_kind { fault, warning, note };

// One thing the report says of a place (a directory, a file, FILE:LINE).
struct finding {
    std::string place;
    finding_kind kind = finding_kind::note;
    std::string text;
    // Shown only with --verbose: of a line that names no tool.
    bool detail = false;
};

// Writes each finding as "PLACE: TEXT" on one line, escaped as escaped_text
// does, and counts the faults and warnings written.
class report_sink {
public:
    report_sink(FILE *out, bool verbose) : out_(out), verbose_(verbose) {}

    // While quiet (the files read only for the menu), findings are neither
    // written nor counted.
    void set_quiet(bool quiet) { quiet_ = quiet; }
    void report(const finding &found);
    // A line without a place: the menu's.
    void print(const std::string &text);

    // Whether the report found a fault, or with strict a warning.
    bool failed(bool strict) const { return faults_ > 0 || (strict && warnings_ > 0); }

private:
    FILE *out_;
    bool verbose_;
    bool quiet_ = false;
    unsigned long faults_ = 0;
    unsigned long warnings_ = 0;
};

// What was said already of a thing (a domain's catalogue in a language, a
// catalogue that root may not trust), so that a finding about it comes
// once however many lines lead to it.
class said_once {
public:
    // True the first time it is asked about these words.
    bool first(std::initializer_list<std::string_view> about);

private:
    std::set<std::string> said_;
};

// Reports a finding of the given kind at place: the translated message in
// the "FILE:LINE: message" form that editors and build logs understand.
void report_at(report_sink &sink, const char *place, finding_kind kind, const char *english_format,
               ...) __attribute__((format(printf, 4, 5)));

// As report_at, with the plural form that count takes in the language of
// messages: english_singular for one, english_plural for any other count.
void report_counted_at(report_sink &sink, const char *place, finding_kind kind,
                       const char *english_singular, const char *english_plural,
                       unsigned long count, ...) __attribute__((format(printf, 5, 7)));

// A note shown only with --verbose.
void report_detail_at(report_sink &sink, const char *place, const char *english_format, ...)
    __attribute__((format(printf, 3, 4)));

// Writes one line of the report without a place, translated.
void print_report_line(report_sink &sink, const char *english_format, ...)
    __attribute__((format(printf, 2, 3)));
