// Looks up and writes the texts of quarvel-check.
#include "check_text.h"

#include <langinfo.h>
#include <libintl.h>

#include <clocale>
#include <cstdarg>
#include <cstring>
#include <vector>

#include "format_conversions.h"
#include "screen_text.h"

namespace {

const char *translated(const char *english)
{
    const char *translation = dcgettext(check_text_domain, english, LC_MESSAGES);
    bool usable = same_conversions(english, translation) && fields_within_limit(translation);
    return usable ? translation : english;
}

bool locale_is_utf8()
{
    return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

void append_hex(std::string &out, const char *prefix, unsigned value, int digits)
{
    static const char hex[] = "0123456789abcdef";
    out += prefix;
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out += hex[(value >> shift) & 0xf];
}

// The escape of a C0 control or DEL.
void append_control(std::string &out, unsigned char byte)
{
    static const char named[] = "\a"
                                "a"
                                "\b"
                                "b"
                                "\t"
                                "t"
                                "\n"
                                "n"
                                "\v"
                                "v"
                                "\f"
                                "f"
                                "\r"
                                "r"
                                "\x1b"
                                "e";
    for (const char *pair = named; *pair != '\0'; pair += 2)
        if (static_cast<unsigned char>(*pair) == byte) {
            out += '\\';
            out += pair[1];
            return;
        }
    append_hex(out, "\\x", byte, 2);
}

std::string formatted(const char *format, va_list arguments)
{
    va_list trial;
    va_copy(trial, arguments);
    int length = std::vsnprintf(nullptr, 0, format, trial);
    va_end(trial);
    if (length < 0)
        return {};
    std::vector<char> text(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(text.data(), text.size(), format, arguments);
    return {text.data(), static_cast<std::size_t>(length)};
}

// The plural form for count, on the same terms as translated.
const char *translated_counted(const char *english_singular, const char *english_plural,
                               unsigned long count)
{
    const char *english = count == 1 ? english_singular : english_plural;
    const char *translation =
        dcngettext(check_text_domain, english_singular, english_plural, count, LC_MESSAGES);
    bool usable = same_conversions(english, translation) && fields_within_limit(translation);
    return usable ? translation : english;
}

}  // namespace

std::string escaped_text(std::string_view text)
{
    bool utf8 = locale_is_utf8();
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        auto byte = static_cast<unsigned char>(text.front());
        if (byte == '\\') {
            out += "\\\\";
        } else if (byte < 0x20 || byte == 0x7f) {
            append_control(out, byte);
        } else if (byte < 0x80) {
            out += static_cast<char>(byte);
        } else if (utf8) {
            utf8_character c = decode_utf8(text);
            if (c.bytes == 0)
                append_hex(out, "\\x", byte, 2);
            else if (hides_or_controls(c.code))
                append_hex(out, "\\u", c.code, c.code > 0xffff ? 6 : 4);
            else
                out.append(text.substr(0, c.bytes));
            text.remove_prefix(c.bytes == 0 ? 1 : c.bytes);
            continue;
        } else {
            append_hex(out, "\\x", byte, 2);
        }
        text.remove_prefix(1);
    }
    return out;
}

const char *system_message(int errnum)
{
    // A loaded catalogue has a header, the translation of "".
    const char *header = dcgettext(check_text_domain, "", LC_MESSAGES);
    if (*header != '\0')
        return std::strerror(errnum);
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
