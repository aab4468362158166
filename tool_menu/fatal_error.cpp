// Reports a fatal error of setup.
#include "fatal_error.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "translated_format.h"

// NOLINTNEXTLINE(cert-dcl50-cpp): a printf format, checked by its attribute
void fatal_error(const char *english_format, ...)
{
    const char *format = translated_format(english_format);
    va_list arguments;
    va_start(arguments, english_format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    std::exit(EXIT_FAILURE);
}
