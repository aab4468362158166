// Writes, counts and filters the findings of the report.
#include "report_sink.h"

#include <cstdarg>

#include "check_text.h"

void report_sink::report(const finding &found)
{
    // Leaving before the counters keeps a hidden finding from affecting failed().
    if (quiet_ || (found.detail && !verbose_))
        return;
    if (found.kind == finding_kind::fault)
        ++faults_;
    else if (found.kind == finding_kind::warning)
        ++warnings_;
    // Place and text are joined first, so that a file name in the place is escaped along with the
    // message.
    print(found.place + ": " + found.text);
}

void report_sink::print(const std::string &text)
{
    // Needed here too, since print_report_line comes straight to print without passing through
    // report.
    if (quiet_)
        return;
    std::fputs(escaped_text(text).c_str(), out_);
    // Written apart from the escaped text, so that the line end itself is not escaped.
    std::fputc('\n', out_);
}

bool said_once::first(std::initializer_list<std::string_view> about)
{
    std::string key;
    for (std::string_view word : about) {
        key += word;
        // The null marks where each word ends: "ab", "c" and "a", "bc" would otherwise both give
        // the key "abc".
        key += '\0';
    }
    // Asking also records: insert tells whether the key was new, so the same words get false from
    // then on.
    return said_.insert(key).second;
}

// NOLINTNEXTLINE(cert-dcl50-cpp): a printf format, checked by its attribute
void report_at(report_sink &sink, const char *place, finding_kind kind, const char *english_format,
               ...)
{
    va_list arguments;
    va_start(arguments, english_format);
    finding found{place, kind, translated_text(english_format, arguments)};
    va_end(arguments);
    sink.report(found);
}

// NOLINTNEXTLINE(cert-dcl50-cpp): a printf format, checked by its attribute
void report_counted_at(report_sink &sink, const char *place, finding_kind kind,
                       const char *english_singular, const char *english_plural,
                       unsigned long count, ...)
{
    va_list arguments;
    // The list starts after count, so a format that prints the number needs it passed again among
    // the arguments.
    va_start(arguments, count);
    finding found{place, kind,
                  translated_counted_text(english_singular, english_plural, count, arguments)};
    va_end(arguments);
    sink.report(found);
}

// NOLINTNEXTLINE(cert-dcl50-cpp): a printf format, checked by its attribute
void report_detail_at(report_sink &sink, const char *place, const char *english_format, ...)
{
    va_list arguments;
    va_start(arguments, english_format);
    // The last value sets detail, which makes the sink drop the note unless verbose.
    finding found{place, finding_kind::note, translated_text(english_format, arguments), true};
    va_end(arguments);
    sink.report(found);
}

// NOLINTNEXTLINE(cert-dcl50-cpp): a printf format, checked by its attribute
void print_report_line(report_sink &sink, const char *english_format, ...)
{
    va_list arguments;
    va_start(arguments, english_format);
    std::string text = translated_text(english_format, arguments);
    va_end(arguments);
    sink.print(text);
}
