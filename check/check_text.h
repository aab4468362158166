// The texts of quarvel-check, looked up in its own message domain and
// written so that nothing they quote can drive the terminal.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// The message domain of quarvel-check's own texts.
constexpr char check_text_domain[] = "quarvel-check";

// The text with everything that could act on a terminal or hide what it
// shows written as an escape: "\\" for a backslash; \a \b \t \n \v \f \r
// and \e; \xHH for any other C0 control, DEL, and each byte that is not
// part of a valid UTF-8 character (every byte above 0x7f where the
// locale's character set is not UTF-8); \uHHHH for C1 controls and for
// the invisible and bidirectional format characters. The result holds
// printable characters and blanks only.
std::string escaped_text(std::string_view text);

// Writes the translation of english_format, filled in with the arguments,
// on out: the checker's own texts (usage, version, errors). A translation
// that would read other arguments, or asks for a field wider than
// field_width_limit, is not used.
void print_translated(FILE *out, const char *english_format, ...)
    __attribute__((format(printf, 2, 3)));

// What a finding of the report is: a fault sets the exit status, a warning
// does under --strict, a note never.
enum class finding_kind { fault, warning, note };

// Where every line of the report goes: it escapes each as escaped_text
// does and writes it on one line, counts the faults and warnings, and
// drops, uncounted, the findings of files read only for the menu.
class report_sink {
public:
    explicit report_sink(FILE *out) : out_(out) {}

    // While quiet, findings are neither written nor counted.
    void set_quiet(bool quiet) { quiet_ = quiet; }
    // A finding: its place, its kind and its text, "PLACE: TEXT".
    void report(const char *place, finding_kind kind, const std::string &text);
    // A line without a place: the menu's.
    void print(const std::string &text);

    unsigned long faults() const { return faults_; }
    unsigned long warnings() const { return warnings_; }

private:
    FILE *out_;
    bool quiet_ = false;
    unsigned long faults_ = 0;
    unsigned long warnings_ = 0;
};

// Writes one line of the report without a place, translated as
// print_translated does.
void print_report_line(report_sink &sink, const char *english_format, ...)
    __attribute__((format(printf, 2, 3)));

// Reports a finding of the given kind at place: the translated message in
// the "FILE:LINE: message" form that editors and build logs understand.
void report_at(report_sink &sink, const char *place, finding_kind kind, const char *english_format,
               ...) __attribute__((format(printf, 4, 5)));

// The system's text for errnum, in the language of the report: as
// strerror gives it where quarvel-check's own texts are translated, in
// English where they stay English.
const char *system_message(int errnum);

// As report_at, with the plural form that count takes in the language of
// messages: english_singular for one, english_plural for any other count.
void report_counted_at(report_sink &sink, const char *place, finding_kind kind,
                       const char *english_singular, const char *english_plural,
                       unsigned long count, ...) __attribute__((format(printf, 5, 7)));
