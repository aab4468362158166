// The root line across the top of the menu screen.
#include <algorithm>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "root_line.h"
#include "test_locale.h"

namespace {

const char english_root_format[] = "Text Mode Setup Utility %-28s (C) 2026 Quarvel developers";

// setup's version as the root line's format shows it: at least 28 columns,
// filled with blanks.
std::string version_field()
{
    std::string field = SETUP_VERSION;
    field.resize(std::max<std::size_t>(field.size(), 28), ' ');
    return field;
}

std::string root_line(const std::string &format)
{
    char line[root_line_size + 16];
    std::memset(line, '@', sizeof line);
    format_root_line(line, format.c_str(), SETUP_VERSION);
    for (std::size_t i = root_line_size; i < sizeof line; ++i)
        EXPECT_EQ(line[i], '@') << "written past the root-line buffer at " << i;
    return line;
}

TEST(FormatRootLine, FillsExactly80ColumnsWithTheEnglishFormat)
{
    std::string line = root_line(english_root_format);
    EXPECT_EQ(line, "Text Mode Setup Utility " + version_field() + " (C) 2026 Quarvel developers");
    EXPECT_EQ(line.size(), 80u);
}

// printf fails on a field width beyond what an int holds.
TEST(FormatRootLine, SaysWhenTheFormatCannotBeFormatted)
{
    char line[root_line_size];
    EXPECT_FALSE(format_root_line(line, "Text %2147483648s", SETUP_VERSION));
    EXPECT_STREQ(line, "");
    EXPECT_TRUE(format_root_line(line, english_root_format, SETUP_VERSION));
}

TEST(FormatRootLine, CutsALongLineAfter80Bytes)
{
    EXPECT_EQ(root_line(std::string(100, 'x') + "%s"), std::string(80, 'x'));
    EXPECT_EQ(root_line(std::string(78, 'x') + "%s"),
              std::string(78, 'x') + version_field().substr(0, 2));
}

class RootLineInUtf8 : public in_german_locale {};

// "ü" is two bytes, "€" three: a cut after byte 80 must not split them.
TEST_F(RootLineInUtf8, CutsAtTheLastWholeCharacter)
{
    const struct {
        std::string format, line;
    } cases[] = {
        {std::string(79, 'x') + "ü%s", std::string(79, 'x')},
        {std::string(78, 'x') + "ü%s", std::string(78, 'x') + "ü"},
        {std::string(78, 'x') + "€%s", std::string(78, 'x')},
        {std::string(77, 'x') + "€%s", std::string(77, 'x') + "€"},
        {std::string(40, 'x') + std::string("ü") + std::string(40, 'y') + "%s",
         std::string(40, 'x') + "ü" + std::string(38, 'y')},
        {"Textmodus-Einrichtung %-28s (C) 2026 Quarvel-Entwickler",
         "Textmodus-Einrichtung " + version_field() + " (C) 2026 Quarvel-Entwickler"},
        // A byte that starts no character is kept as it is.
        {std::string(70, 'x') + "\xff" + std::string(20, 'y') + "%s",
         std::string(70, 'x') + "\xff" + std::string(9, 'y')},
        {std::string(79, 'x') + "\xff%s", std::string(79, 'x') + "\xff"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(root_line(c.format), c.line);
    }
}

}  // namespace
