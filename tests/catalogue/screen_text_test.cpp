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

// A conjunct (consonant, virama, consonant), a letter with its combining
// marks and a sequence joined by U+200D are each cut whole or not at all.
TEST_F(ScreenTextInUtf8, CutsOnlyBetweenGraphemeClusters)
{
    const std::string hindi_help =
        "    <Tab>/<Alt-Tab> तत्वों के बीच  |    चयन बदलने के लिए <Enter> दबाएँ";
    const struct {
        std::string text;
        int columns;
        std::string kept;
    } cases[] = {
        // "    <Tab>/<Alt-Tab> " takes 20 columns; "त" 1, "त्वों" with its
        // vowel sign 3 more.
        {hindi_help, 21, "    <Tab>/<Alt-Tab> त"},
        {hindi_help, 23, "    <Tab>/<Alt-Tab> त"},
        {hindi_help, 24, "    <Tab>/<Alt-Tab> तत्वों"},
        {"कि", 1, ""},
        {"कि", 2, "कि"},
        {"क्ष", 1, ""},
        {"क्ष", 2, "क्ष"},
        {"a\xe0\xa4\x95\xe0\xa5\x8d", 2, "a\xe0\xa4\x95\xe0\xa5\x8d"},
        {"x\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x92\xbb", 3, "x"},
        {"x\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x92\xbb", 5,
         "x\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x92\xbb"},
        {"u\xcc\x88\xcc\x81z", 1, "u\xcc\x88\xcc\x81"},
    };
    for (const auto &c : cases) {
        std::string kept = cut_to_columns(c.text.c_str(), c.columns);
        EXPECT_EQ(kept, c.kept) << testing::PrintToString(c.text) << " in " << c.columns;
        EXPECT_LE(display_columns(kept.c_str()), c.columns);
    }
}

// What would reorder a row or run it past the frame is shown as the
// screen library shows other controls.
TEST_F(ScreenTextInUtf8, ShowsTabsAndInvisibleControls)
{
    const struct {
        std::string text, shown;
    } cases[] = {
        {"plain ü text", "plain ü text"},
        {"a\tb", "a^Ib"},
        // NOLINTNEXTLINE(misc-misleading-bidirectional): the override under test
        {"txt.\xe2\x80\xae"
         "exe",
         "txt.<E2><80><AE>exe"},
        {"\xe2\x81\xa6"
         "x\xe2\x81\xa9",
         "<E2><81><A6>x<E2><81><A9>"},
        {"zero\xe2\x80\x8bwidth", "zero<E2><80><8B>width"},
        {"c1 \xc2\x9b", "c1 <C2><9B>"},
        {"bom \xef\xbb\xbf", "bom <EF><BB><BF>"},
        {"raw \xff byte", "raw \xff byte"},
        {"ESC \x1b stays for the screen", "ESC \x1b stays for the screen"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(shown_controls(c.text), c.shown) << testing::PrintToString(c.text);
}

// What a message quotes on a plain terminal: every control and every
// invisible or bidirectional character becomes an escape, the rest stays.
TEST_F(ScreenTextInUtf8, EscapesWhatCouldDriveTheTerminal)
{
    const struct {
        std::string text, escaped;
    } cases[] = {
        {"xterm-256color", "xterm-256color"},
        {"plain ü text", "plain ü text"},
        {"x\x1b]2;INJECTED\a", R"(x\e]2;INJECTED\a)"},
        {"a\tb\nc\rd", R"(a\tb\nc\rd)"},
        {R"(back\slash)", R"(back\\slash)"},
        {"controls \x01 \x7f", R"(controls \x01 \x7f)"},
        {"c1 \xc2\x9b", R"(c1 \u009b)"},
        // NOLINTNEXTLINE(misc-misleading-bidirectional): the override under test
        {"txt.\xe2\x80\xae"
         "exe",
         R"(txt.\u202eexe)"},
        {"raw \xff byte", R"(raw \xff byte)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(escaped_text(c.text), c.escaped) << testing::PrintToString(c.text);
}

TEST(Utf8Character, DecodesOnlyValidCharacters)
{
    const struct {
        std::string text;
        char32_t code;
        std::size_t bytes;
    } cases[] = {
        {"a", 'a', 1},
        {"\xc3\xbc", 0xfc, 2},
        // NOLINTNEXTLINE(misc-misleading-bidirectional): the override under test
        {"\xe2\x80\xae", 0x202e, 3},
        {"\xf0\x9f\x92\xbb", 0x1f4bb, 4},
        {"\xc0\xaf", 0, 0},          // overlong
        {"\xe0\x80\xaf", 0, 0},      // overlong
        {"\xed\xa0\x80", 0, 0},      // a surrogate
        {"\xf4\x90\x80\x80", 0, 0},  // above U+10FFFF
        {"\xe2\x80", 0, 0},          // cut short
        {"\x9b", 0, 0},              // a lone continuation byte
        {"\xc3"
         "(",
         0, 0},
    };
    for (const auto &c : cases) {
        utf8_character decoded = decode_utf8(c.text);
        EXPECT_EQ(decoded.bytes, c.bytes) << testing::PrintToString(c.text);
        EXPECT_EQ(decoded.code, c.code) << testing::PrintToString(c.text);
    }
}

}  // namespace
