// Formats the values of the array text, from a table of every value's text.
#include "value_text.h"

#include <cstring>

namespace {

// A value is copied as 8 bytes; the next value overwrites the last 2.
constexpr std::size_t copy_length = text_per_value + text_overrun;

// For each byte value, ", 0xhh" and two bytes of padding.
struct value_table {
    char text[256][copy_length];
};

constexpr char hex_digits[] = "0123456789abcdef";

constexpr value_table make_value_table()
{
    value_table table{};
    for (int value = 0; value < 256; ++value) {
        char *text = table.text[value];
        text[0] = ',';
        text[1] = ' ';
        text[2] = '0';
        text[3] = 'x';
        text[4] = hex_digits[value >> 4];
        text[5] = hex_digits[value & 0xf];
    }
    return table;
}

constexpr value_table value_texts = make_value_table();

}  // namespace

const char *value_without_separator(unsigned char value)
{
    return value_texts.text[value] + 2;
}

char *format_value(char *text, unsigned char value, std::size_t column)
{
    std::memcpy(text, value_texts.text[value], copy_length);
    if (column == 0)
        text[1] = '\n';
    return text + text_per_value;
}

char *format_lines(char *text, const unsigned char *bytes, std::size_t count)
{
    for (; count > 0; --count, bytes += values_per_line, text += text_per_line) {
#pragma GCC unroll 16
        for (std::size_t i = 0; i < values_per_line; ++i)
            std::memcpy(text + i * text_per_value, value_texts.text[bytes[i]], copy_length);
        text[1] = '\n';
    }
    return text;
}
