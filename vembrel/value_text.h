// The text of each value in vembrel's array: "0x" and two lowercase hexadecimal digits,
// after its separator.
#pragma once

#include <cstddef>

// Values per line of the array text.
constexpr std::size_t values_per_line = 16;

// Length of one value with the separator before it: ", 0xhh" within a
// line, ",\n0xhh" for the first value of a line. (The first value of the
// array has no separator; the writer leaves it out.)
constexpr std::size_t text_per_value = 6;

// Length of a whole line of values, with separators.
constexpr std::size_t text_per_line = values_per_line * text_per_value;

// Bytes that the formatters may write past the end of their text.
constexpr std::size_t text_overrun = 2;

// The 4 bytes "0xhh" of a value, without separator.
const char *value_without_separator(unsigned char value);

// Writes value with its separator, column being its place in its line
// (0 to 15); returns the end of the text.
char *format_value(char *text, unsigned char value, std::size_t column);

// Writes count whole lines, the values of bytes[0, 16 * count) with their
// separators; returns the end of the text.
char *format_lines(char *text, const unsigned char *bytes, std::size_t count);
