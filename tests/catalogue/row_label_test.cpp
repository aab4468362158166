// Row labels of the tool list.
#include <algorithm>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "row_label.h"
#include "test_locale.h"

namespace {

// Formats into a buffer with guard bytes after it, which must stay.
std::string row_label(const std::string &name)
{
    char buffer[row_label_size + 16];
    std::memset(buffer, '@', sizeof buffer);
    format_row_label(name.c_str(), buffer);
    for (std::size_t i = row_label_size; i < sizeof buffer; ++i)
        EXPECT_EQ(buffer[i], '@') << "written past the label buffer at " << i;
    return buffer;
}

TEST(FormatRowLabel, TrimsTheNameToOneBlankBeforeAndOneWhiteSpaceAfter)
{
    const struct {
        std::string name, label;
    } cases[] = {
        {"Disk", " Disk "},
        {"  Disk  ", " Disk "},
        {"\t\n Disk \v\f\r", " Disk "},
        {"two  words", " two  words "},
        // A TAB is shown as the screen library shows other controls.
        {"ends in tab\t", " ends in tab^I"},
        {"ends in tab\t  ", " ends in tab^I"},
        {"ends in newline\n\t", " ends in newline\n"},
        {"x", " x "},
        {"", " "},
        {"   ", " "},
        {" \t\n", " "},
        {std::string(2042, 'n'), " " + std::string(2042, 'n') + " "},
        {std::string(2043, 'n'), " " + std::string(2043, 'n') + " "},
        {std::string(2043, 'n') + "\t", " " + std::string(2043, 'n') + "^I"},
        // From 2044 bytes on the closing blanks are cut off and the name too.
        {std::string(2044, 'n'), " " + std::string(2044, 'n')},
        {std::string(3000, 'n'), " " + std::string(2044, 'n')},
        {"  " + std::string(2044, 'n'), " " + std::string(2042, 'n')},
        {std::string(2041, 'n') + "  z", " " + std::string(2041, 'n') + " "},
        {std::string(2042, 'n') + " z", " " + std::string(2042, 'n') + " "},
        {std::string(2043, 'n') + " ", " " + std::string(2043, 'n') + " "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "name of " << c.name.size() << " bytes: "
                                        << testing::PrintToString(c.name.substr(0, 40)));
        EXPECT_EQ(row_label(c.name), c.label);
    }
}

class RowLabelInUtf8 : public in_german_locale {};

// The label buffer holds "   " and 2044 bytes of the name: "ü" is two
// bytes, "€" three, and a cut inside either drops what is left of it.
TEST_F(RowLabelInUtf8, CutsALongNameAtTheLastWholeCharacter)
{
    const std::string n2041(2041, 'n');
    const std::string n2042(2042, 'n');
    const std::string n2043(2043, 'n');
    const struct {
        std::string name, label;
    } cases[] = {
        {n2043 + "ü", " " + n2043},
        {n2042 + "ü", " " + n2042 + "ü"},
        {n2042 + "€", " " + n2042},
        {n2041 + "€", " " + n2041 + "€"},
        {n2043 + "üü", " " + n2043},
        // White space before the dropped character is trimmed as ever.
        {std::string(2040, 'n') + "  €", " " + std::string(2040, 'n') + " "},
        // Bytes that make no character are kept as they are.
        {n2043 + "\xff" + "x", " " + n2043 + "\xff"},
        {n2041 + "\xe2\x82" + "xy", " " + n2041 + "\xe2\x82" + "x"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "name of " << c.name.size() << " bytes ending in "
                                        << testing::PrintToString(c.name.substr(2040)));
        EXPECT_EQ(row_label(c.name), c.label);
    }
}

}  // namespace
