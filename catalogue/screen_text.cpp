// Measures and cuts texts by bytes and by the columns the screen shows
// them in, under the locale's character set.
#include "screen_text.h"

#include <langinfo.h>

#include <algorithm>
#include <climits>
#include <iterator>
#include <cstring>
#include <cwchar>
#include <cwctype>

namespace {

// One character at the front of a text: its bytes, its columns and, when
// it is one of the locale, the character itself.
struct character {
    std::size_t bytes;
    int columns;
    wchar_t wide = 0;
    bool valid = false;
};

// The screen library shows a control character as "^A" and anything else
// it cannot show byte by byte as "<FF>"; a byte that starts no character
// is shown alone. Gives no bytes at the terminator.
character next_character(const char *text, std::mbstate_t &state)
{
    if (*text == '\0')
        return {0, 0};
    wchar_t wide = 0;
    std::size_t size = std::mbrtowc(&wide, text, strnlen(text, MB_LEN_MAX), &state);
    if (size == static_cast<std::size_t>(-1) || size == static_cast<std::size_t>(-2)) {
        state = std::mbstate_t{};
        return {1, 4};
    }
    int width = wcwidth(wide);
    if (width >= 0)
        return {size, width, wide, true};
    return {size, size == 1 ? 2 : 4 * static_cast<int>(size), wide, true};
}

// The viramas of the Indic scripts and their neighbours: each joins the
// consonant after it into one conjunct.
bool is_virama(wchar_t wide)
{
    static const wchar_t viramas[] = {
        0x094d, 0x09cd, 0x0a4d, 0x0acd, 0x0b4d, 0x0bcd, 0x0c4d, 0x0ccd, 0x0d3b, 0x0d3c,
        0x0d4d, 0x0dca, 0x0e3a, 0x0f84, 0x1039, 0x103a, 0x1714, 0x1734, 0x17d2, 0x1a60,
        0x1b44, 0x1baa, 0x1bab, 0xa806, 0xa8c4, 0xa953, 0xa9c0, 0xaaf6, 0xabed,
    };
    return std::ranges::find(viramas, wide) != std::end(viramas);
}

// The signs that the Indic scripts from Devanagari to Malayalam write
// after a consonant, spacing ones included (vowel signs, nukta, anusvara,
// visarga, ...): they sit at the same places in each block of 128.
bool is_indic_sign(wchar_t wide)
{
    if (wide < 0x0900 || wide > 0x0d7f)
        return false;
    unsigned place = static_cast<unsigned>(wide) & 0x7f;
    return place <= 0x03 || (place >= 0x3a && place <= 0x4f && place != 0x3d) ||
           (place >= 0x51 && place <= 0x57) || place == 0x62 || place == 0x63;
}

constexpr wchar_t zero_width_joiner = 0x200d;

// Whether next belongs to the cluster that ends with last.
bool extends_cluster(const character &last, const character &next)
{
    if (!last.valid || !next.valid || next.bytes == 0)
        return false;
    if (last.wide == zero_width_joiner)
        return true;
    if (is_virama(last.wide) && std::iswalpha(static_cast<wint_t>(next.wide)) != 0)
        return true;
    if (is_indic_sign(next.wide))
        return true;
    // Combining marks, and the joiner itself, take no columns of their own.
    return next.columns == 0 && std::iswcntrl(static_cast<wint_t>(next.wide)) == 0;
}

// One grapheme cluster at the front of a text, by the rules above.
character next_cluster(const char *text, std::mbstate_t &state)
{
    character cluster = next_character(text, state);
    character last = cluster;
    while (cluster.bytes > 0) {
        std::mbstate_t ahead = state;
        character next = next_character(text + cluster.bytes, ahead);
        if (!extends_cluster(last, next))
            break;
        state = ahead;
        cluster.bytes += next.bytes;
        cluster.columns += next.columns;
        last = next;
    }
    return cluster;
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

}  // namespace

void drop_partial_character(char *text)
{
    std::size_t length = std::strlen(text);
    std::size_t end = 0;
    std::mbstate_t state{};
    while (end < length) {
        std::size_t size = std::mbrlen(text + end, length - end, &state);
        if (size == static_cast<std::size_t>(-2))
            break;
        if (size == static_cast<std::size_t>(-1)) {
            state = std::mbstate_t{};
            size = 1;
        }
        end += size;
    }
    text[end] = '\0';
}

int display_columns(const char *text)
{
    int columns = 0;
    std::mbstate_t state{};
    for (;;) {
        character c = next_character(text, state);
        if (c.bytes == 0)
            return columns;
        text += c.bytes;
        columns = c.columns > INT_MAX - columns ? INT_MAX : columns + c.columns;
    }
}

std::string cut_to_columns(const char *text, int columns)
{
    std::size_t kept = 0;
    int used = 0;
    std::mbstate_t state{};
    for (;;) {
        character c = next_cluster(text + kept, state);
        if (c.bytes == 0 || c.columns > columns - used)
            return {text, kept};
        used += c.columns;
        kept += c.bytes;
    }
}

bool hides_or_controls(char32_t code)
{
    return (code >= 0x80 && code <= 0x9f) || code == 0x061c || code == 0x180e ||
           (code >= 0x200b && code <= 0x200f) || (code >= 0x2028 && code <= 0x202e) ||
           (code >= 0x2060 && code <= 0x206f) || code == 0xfeff ||
           (code >= 0xfff9 && code <= 0xfffb);
}

utf8_character decode_utf8(std::string_view text)
{
    if (text.empty())
        return {};
    auto lead = static_cast<unsigned char>(text[0]);
    std::size_t bytes = lead < 0x80                    ? 1
                        : lead >= 0xc2 && lead <= 0xdf ? 2
                        : lead >= 0xe0 && lead <= 0xef ? 3
                        : lead >= 0xf0 && lead <= 0xf4 ? 4
                                                       : 0;
    if (bytes == 0 || text.size() < bytes)
        return {};
    char32_t code = bytes == 1 ? lead : lead & (0x7f >> bytes);
    for (std::size_t i = 1; i < bytes; ++i) {
        auto follow = static_cast<unsigned char>(text[i]);
        if ((follow & 0xc0) != 0x80)
            return {};
        code = (code << 6) | (follow & 0x3f);
    }
    static const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[bytes] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
        return {};
    return {code, bytes};
}

std::string shown_controls(const std::string &text)
{
    static const char hex[] = "0123456789ABCDEF";
    bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    std::string shown;
    std::string_view rest = text;
    while (!rest.empty()) {
        if (rest.front() == '\t') {
            shown += "^I";
            rest.remove_prefix(1);
            continue;
        }
        utf8_character c = utf8 ? decode_utf8(rest) : utf8_character{};
        std::size_t bytes = c.bytes == 0 ? 1 : c.bytes;
        if (c.bytes > 1 && hides_or_controls(c.code)) {
            for (std::size_t i = 0; i < bytes; ++i) {
                auto byte = static_cast<unsigned char>(rest[i]);
                shown += '<';
                shown += hex[byte >> 4];
                shown += hex[byte & 0xf];
                shown += '>';
            }
        } else {
            shown.append(rest.substr(0, bytes));
        }
        rest.remove_prefix(bytes);
    }
    return shown;
}

std::string escaped_text(std::string_view text)
{
    bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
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
