// Looks up setup's texts that serve as printf formats, and reports fatal
// errors with them.
#include "messages.h"

#include <libintl.h>

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "format_conversions.h"

const char *translated_format(const char *english)
{
    const char *translation = dcgettext(nullptr, english, LC_MESSAGES);
    bool usable = same_conversions(english, translation) && fields_within_limit(translation);
    return usable ? translation : english;
}

// NOLINTNEXTLINE(cert-dcl50-cpp): a printf format, checked by its attribute
void fatal_error(const char *english_format, ...)
{
    const char *format = translated_format(english_format);
    va_list arguments;
    va_start(arguments, english_format);
    // A trial run into no buffer tells whether the translation formats.
    va_list trial;
    va_copy(trial, arguments);
    if (std::vsnprintf(nullptr, 0, format, trial) < 0)
        format = english_format;
    va_end(trial);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    std::exit(EXIT_FAILURE);
}
