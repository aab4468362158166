// Texts measured and cut to the columns of the screen.
#include <clocale>
#include <string>

#include <gtest/gtest.h>

#include "screen_text.h"
#include "test_locale.h"

namespace {

class ScreenTextInUtf8 : public in_german_locale {};

// "あ" and "実" take two columns, "é" as e and a combining accent one;
// the screen library shows "\x01" as "^A" and "\xff" as "<FF>".
TEST_F(ScreenTextInUtf8, CountsTheColumnsTheScreenShows)
{
    const struct {
        std::string text;
        int columns;
    } cases[] = {
        {"", 0},          {"Quit", 4},      {"ツールを実行", 12}, {"aあb", 4},
        {"e\xcc\x81", 1}, {"Beenden", 7},   {"a\x01", 3},         {"a\x7f", 3},
        {"\xff", 4},      {"x\xe3\x83", 9}, {"\xc2\x85", 8},      {"\xef\xbf\xbe", 12},
    };
    for (const auto &c : cases)
        EXPECT_EQ(display_columns(c.text.c_str()), c.columns) << testing::PrintToString(c.text);
}

TEST_F(ScreenTextInUtf8, CutsToTheColumnsAtACharacterBoundary)
{
    const struct {
        std::string text;
        int columns;
        std::string kept;
    } cases[] = {
        {"Quit", 10, "Quit"},
        {"Quit", 4, "Quit"},
        {"Quit", 3, "Qui"},
        {"Quit", 0, ""},
        {"Quit", -5, ""},
        {"ツールを実行", 12, "ツールを実行"},
        {"ツールを実行", 11, "ツールを実"},
        {"ツールを実行", 1, ""},
        {"aあb", 2, "a"},
        {"aあb", 3, "aあ"},
        // A combining character stays with the one before it.
        {"e\xcc\x81x", 1, "e\xcc\x81"},
        {"a\x01"
         "b",
         2, "a"},
        {"a\x01"
         "b",
         3, "a\x01"},
        {"a\xff"
         "b",
         4, "a"},
        {"a\xff"
         "b",
         5, "a\xff"},
        {"ab\xe3\x83", 9, "ab\xe3"},
        {"ab\xe3\x83", 10, "ab\xe3\x83"},
        {std::string(1 << 20, 'x'), 80, std::string(80, 'x')},
    };
    for (const auto &c : cases)
        EXPECT_EQ(cut_to_columns(c.text.c_str(), c.columns), c.kept)
            << testing::PrintToString(c.text.substr(0, 20)) << " in " << c.columns << " columns";
}

}  // namespace
