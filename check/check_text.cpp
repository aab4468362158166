// Looks up and writes the texts of quarvel-check.
#include "check_text.h"

#include <libintl.h>

#include <clocale>
#include <cstdarg>
#include <cstring>
#include <vector>

#include "format_conversions.h"
#include "screen_text.h"

namespace {

// With no catalogue entry dcgettext hands back english itself, which then passes for its own
// translation. The result becomes a printf format over the caller's arguments, so one with other
// conversions would read them wrongly.
const char *translated(const char *english)
{
    const char *translation = dcgettext(check_text_domain, english, LC_MESSAGES);
    bool usable = same_conversions(english, translation) && fields_within_limit(translation);
    return usable ? translation : english;
}

std::string formatted(const char *format, va_list arguments)
{
    // The measuring pass uses up the list it reads, so it gets a copy and arguments stays whole
    // for the second pass.
    va_list trial;
    va_copy(trial, arguments);
    int length = std::vsnprintf(nullptr, 0, format, trial);
    va_end(trial);
    if (length < 0)
        return {};
    // One byte more for the terminating null: "%s: %d" with "a" and 12 measures 5, takes a buffer
    // of 6 and returns 5 characters.
    std::vector<char> text(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(text.data(), text.size(), format, arguments);
    return {text.data(), static_cast<std::size_t>(length)};
}

// The plural form for count, on the same terms as translated.
const char *translated_counted(const char *english_singular, const char *english_plural,
                               unsigned long count)
{
    // Both the yardstick for the conversions and the fallback: a count of 0 is held against the
    // English plural, whichever form the catalogue's own rule picks.
    const char *english = count == 1 ? english_singular : english_plural;
    const char *translation =
        dcngettext(check_text_domain, english_singular, english_plural, count, LC_MESSAGES);
    bool usable = same_conversions(english, translation) && fields_within_limit(translation);
    return usable ? translation : english;
}

}  // namespace

const char *system_message(int errnum)
{
    // A loaded catalogue has a header, the translation of "".
    const char *header = dcgettext(check_text_domain, "", LC_MESSAGES);
    // Without a catalogue the empty string comes back as it went in.
    if (*header != '\0')
        return std::strerror(errnum);
    // Made at the first call that needs it and kept for the life of the process, so it is never
    // freed.
    static const locale_t english = newlocale(LC_ALL_MASK, "C", nullptr);
    return english != nullptr ? strerror_l(errnum, english) : std::strerror(errnum);
}

// NOLINTNEXTLINE(cert-dcl50-cpp): a printf format, checked by its attribute
void print_translated(FILE *out, const char *english_format, ...)
{
    va_list arguments;
    va_start(arguments, english_format);
    std::vfprintf(out, translated(english_format), arguments);
    va_end(arguments);
}

std::string translated_text(const char *english_format, va_list arguments)
{
    return formatted(translated(english_format), arguments);
}

std::string translated_counted_text(const char *english_singular, const char *english_plural,
                                    unsigned long count, va_list arguments)
{
    return formatted(translated_counted(english_singular, english_plural, count), arguments);
}
