// Reduces a printf format to the list of argument types it reads.
#include "format_conversions.h"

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

int read_number(const char *&cursor)
{
    int number = 0;
    while (std::isdigit(static_cast<unsigned char>(*cursor)) && number < 10000)
        number = number * 10 + (*cursor++ - '0');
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
void read_width(const char *&cursor, argument_uses &uses)
{
    if (*cursor != '*') {
        read_number(cursor);
        return;
    }
    ++cursor;
    uses.push_back({read_argument_number(cursor), "d"});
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
bool read_directive(const char *&cursor, argument_uses &uses)
{
    int number = read_argument_number(cursor);
    while (*cursor != '\0' && std::strchr("-+ #0'I", *cursor))
        ++cursor;
    read_width(cursor, uses);
    if (*cursor == '.') {
        ++cursor;
        read_width(cursor, uses);
    }
    std::string modifier = read_length_modifier(cursor);
    if (*cursor == '\0')
        return false;
    std::optional<std::string> type = conversion_type(*cursor++);
    if (!type)
        return false;
    if (!type->empty())
        uses.push_back({number, modifier + *type});
    return true;
}

// The argument types in argument order, or nullopt for a format that is
// malformed, mixes numbered and unnumbered arguments, or skips a number.
std::optional<std::vector<std::string>> argument_types(const char *format)
{
    argument_uses uses;
    for (const char *cursor = format; *cursor != '\0';) {
        if (*cursor++ != '%')
            continue;
        if (!read_directive(cursor, uses))
            return std::nullopt;
    }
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
