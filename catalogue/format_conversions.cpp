// Reduces a printf format to the list of argument types it reads.
#include "format_conversions.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

// One argument read by a format: its number (0 when the format does not
// number its arguments) and its type, as length modifier and conversion.
struct argument_use {
    int number;
    std::string type;
};

using argument_uses = std::vector<argument_use>;

// What a format asks of printf: the arguments it reads, and its widest
// field width or precision written in digits.
struct format_reading {
    argument_uses uses;
    int widest_field = 0;
};

// Reads all the digits at the cursor; a number past 10000 counts as 10000,
// which no argument number or field reaches in a usable format.
int read_number(const char *&cursor)
{
    int number = 0;
    while (std::isdigit(static_cast<unsigned char>(*cursor)))
        number = std::min(number * 10 + (*cursor++ - '0'), 10000);
    return number;
}

// Reads "N$" if it stands at the cursor; gives N, or 0 leaving the cursor.
int read_argument_number(const char *&cursor)
{
    const char *start = cursor;
    int number = read_number(cursor);
    if (number > 0 && *cursor == '$') {
        ++cursor;
        return number;
    }
    cursor = start;
    return 0;
}

// A field width or precision: digits, or "*" reading an int argument.
void read_width(const char *&cursor, format_reading &reading)
{
    if (*cursor != '*') {
        reading.widest_field = std::max(reading.widest_field, read_number(cursor));
        return;
    }
    ++cursor;
    reading.uses.push_back({read_argument_number(cursor), "d"});
}

std::string read_length_modifier(const char *&cursor)
{
    static const char *const modifiers[] = {"hh", "ll", "h", "l", "L", "q", "j", "z", "Z", "t"};
    for (const char *modifier : modifiers) {
        std::size_t length = std::strlen(modifier);
        if (std::strncmp(cursor, modifier, length) == 0) {
            cursor += length;
            return modifier;
        }
    }
    return "";
}

// The type an argument read by this conversion has; "" for conversions that
// read none, nullopt for unknown ones and for "%n", which writes to memory.
std::optional<std::string> conversion_type(char conversion)
{
    if (std::strchr("di", conversion))
        return "d";
    if (std::strchr("ouxX", conversion))
        return "u";
    if (std::strchr("eEfFgGaA", conversion))
        return "f";
    if (conversion == 'c')
        return "c";
    if (conversion == 'C')
        return "lc";
    if (conversion == 's')
        return "s";
    if (conversion == 'S')
        return "ls";
    if (conversion == 'p')
        return "p";
    if (conversion == 'm' || conversion == '%')
        return "";
    return std::nullopt;
}

// Reads one directive after its "%"; false when it is malformed.
bool read_directive(const char *&cursor, format_reading &reading)
{
    int number = read_argument_number(cursor);
    while (*cursor != '\0' && std::strchr("-+ #0'I", *cursor))
        ++cursor;
    read_width(cursor, reading);
    if (*cursor == '.') {
        ++cursor;
        read_width(cursor, reading);
    }
    std::string modifier = read_length_modifier(cursor);
    if (*cursor == '\0')
        return false;
    std::optional<std::string> type = conversion_type(*cursor++);
    if (!type)
        return false;
    if (!type->empty())
        reading.uses.push_back({number, modifier + *type});
    return true;
}

// What the format asks for, or nullopt for a malformed one.
std::optional<format_reading> read_format(const char *format)
{
    format_reading reading;
    for (const char *cursor = format; *cursor != '\0';) {
        if (*cursor++ != '%')
            continue;
        if (!read_directive(cursor, reading))
            return std::nullopt;
    }
    return reading;
}

// The argument types in argument order, or nullopt for a format that is
// malformed, mixes numbered and unnumbered arguments, or skips a number.
std::optional<std::vector<std::string>> argument_types(const char *format)
{
    std::optional<format_reading> reading = read_format(format);
    if (!reading)
        return std::nullopt;
    const argument_uses &uses = reading->uses;
    std::vector<std::string> types;
    bool numbered = !uses.empty() && uses.front().number > 0;
    for (const argument_use &use : uses) {
        if ((use.number > 0) != numbered)
            return std::nullopt;
        if (!numbered) {
            types.push_back(use.type);
            continue;
        }
        std::size_t index = static_cast<std::size_t>(use.number - 1);
        if (types.size() <= index)
            types.resize(index + 1);
        if (!types[index].empty() && types[index] != use.type)
            return std::nullopt;
        types[index] = use.type;
    }
    for (const std::string &type : types)
        if (type.empty())
            return std::nullopt;
    return types;
}

}  // namespace

bool same_conversions(const char *english, const char *translation)
{
    std::optional<std::vector<std::string>> expected = argument_types(english);
    return expected && expected == argument_types(translation);
}

bool fields_within_limit(const char *format)
{
    std::optional<format_reading> reading = read_format(format);
    return reading && reading->widest_field <= field_width_limit;
}
