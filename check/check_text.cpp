// Looks up and writes the texts of quarvel-check.
#include "check_text.h"

#include <libintl.h>

#include <clocale>
#include <cstdarg>

#include "format_conversions.h"

namespace {

const char *translated(const char *english)
{
    const char *translation = dcgettext(check_text_domain, english, LC_MESSAGES);
    return same_conversions(english, translation) ? translation : english;
}

// The plural form for count; a translation that would read other
// arguments than the English text is not used.
const char *translated_counted(const char *english_singular, const char *english_plural,
                               unsigned long count)
{
    const char *english = count == 1 ? english_singular : english_plural;
    const char *translation =
        dcngettext(check_text_domain, english_singular, english_plural, count, LC_MESSAGES);
    return same_conversions(english, translation) ? translation : english;
}

void write_report_line(FILE *out, const char *place, const char *format, va_list arguments)
{
    std::fputs(place, out);
    std::fputs(": ", out);
    std::vfprintf(out, format, arguments);
    std::fputc('\n', out);
}

}  // namespace

// NOLINTNEXTLINE(cert-dcl50-cpp): a printf format, checked by its attribute
void print_translated(FILE *out, const char *english_format, ...)
{
    va_list arguments;
    va_start(arguments, english_format);
    std::vfprintf(out, translated(english_format), arguments);
    va_end(arguments);
}

// NOLINTNEXTLINE(cert-dcl50-cpp): a printf format, checked by its attribute
void report_at(FILE *out, const char *place, const char *english_format, ...)
{
    va_list arguments;
    va_start(arguments, english_format);
    write_report_line(out, place, translated(english_format), arguments);
    va_end(arguments);
}

// NOLINTNEXTLINE(cert-dcl50-cpp): a printf format, checked by its attribute
void report_counted_at(FILE *out, const char *place, const char *english_singular,
                       const char *english_plural, unsigned long count, ...)
{
    va_list arguments;
    va_start(arguments, count);
    write_report_line(out, place, translated_counted(english_singular, english_plural, count),
                      arguments);
    va_end(arguments);
}
