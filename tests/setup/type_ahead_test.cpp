// The row that a character typed in the list moves to.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "test_locale.h"
#include "type_ahead.h"

namespace {

// Fills in the names alone; a name's position in the list is its row number in the cases below.
tool_catalogue catalogue_of(const std::vector<std::string> &names)
{
    tool_catalogue catalogue;
    for (const std::string &name : names) {
        tool_entry entry;
        entry.name = name;
        catalogue.push_back(entry);
    }
    return catalogue;
}

class NextRowBeginningWith : public in_german_locale {};

TEST_F(NextRowBeginningWith, FindsTheNextRowWhateverTheCaseGoingRound)
{
    tool_catalogue catalogue = catalogue_of(
        {"Alpha", "apple", "\xC3\x84rger", "Beta", "  banana", "\xE0\xA4\xA7\xE0\xA4\xA8", ""});
    // The search starts after the current row, wraps past the end and tries the current row last:
    // from 4, b goes round to 3, and from 2, Ä comes back to 2. A typed blank finds nothing, since
    // leading blanks in names are skipped.
    const struct {
        std::size_t current;
        wchar_t typed;
        std::optional<std::size_t> row;
    } cases[] = {
        {0, L'a', 1},
        {1, L'A', 0},
        {0, L'b', 3},
        {3, L'B', 4},
        {4, L'b', 3},
        {0, L'\u00E4', 2},
        {2, L'\u00C4', 2},
        {0, L'\u0927', 5},
        {6, L'a', 0},
        {0, L'z', std::nullopt},
        {0, L' ', std::nullopt},
    };
    for (const auto &c : cases) {
        // The plus turns the wide character into an integer, so the message shows its code in
        // hexadecimal.
        EXPECT_EQ(next_row_beginning_with(catalogue, c.current, c.typed), c.row)
            << "from row " << c.current << ", typed U+" << std::hex << +c.typed;
    }
}

TEST_F(NextRowBeginningWith, ReadsTheFirstCharacterPastWhiteSpace)
{
    EXPECT_EQ(first_character("  \tx"), L'x');
    EXPECT_EQ(first_character("\xC3\x84rger"), L'\u00C4');
    EXPECT_EQ(first_character(""), std::nullopt);
    EXPECT_EQ(first_character("   "), std::nullopt);
    // A first byte without its second makes no character, so there is none to return.
    EXPECT_EQ(first_character("\xC3"), std::nullopt);
}

}  // namespace
