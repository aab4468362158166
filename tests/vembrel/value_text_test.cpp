// The line formatter of the value text writes what the array text holds.
#include <gtest/gtest.h>

#include <string>

#include "expected_text.h"
#include "random_bytes.h"
#include "value_text.h"

namespace {

// Every byte value, then random lines.
std::string bytes_of_whole_lines()
{
    std::string bytes;
    for (int value = 0; value < 256; ++value)
        bytes += static_cast<char>(value);
    return bytes + random_bytes(64 * values_per_line, 11);
}

std::string formatted(char *(*format)(char *, const unsigned char *, std::size_t),
                      const std::string &bytes)
{
    std::size_t lines = bytes.size() / values_per_line;
    std::string text(lines * text_per_line + text_overrun, '\0');
    char *end = format(text.data(), reinterpret_cast<const unsigned char *>(bytes.data()), lines);
    text.resize(static_cast<std::size_t>(end - text.data()));
    return text;
}

TEST(ValueText, LineFormatterWritesLinesWithSeparators)
{
    std::string bytes = bytes_of_whole_lines();
    // The array text holds the same values, less the first separator.
    std::string array = array_text("blob", bytes);
    std::size_t values_start = array.find("{\n") + 2;
    std::string values = array.substr(values_start, array.size() - values_start - 4);
    EXPECT_EQ(formatted(format_lines, bytes), ",\n" + values);
}

}  // namespace
