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
    if (out == nullptr)
        return;
    std::fputs(place, out);
    std::fputs(": ", out);
    va_list arguments;
    va_start(arguments, english_format);
    std::vfprintf(out, translated(english_format), arguments);
    va_end(arguments);
    std::fputc('\n', out);
}
