// How the menu's window shares the screen's rows.
#include <string>

#include <gtest/gtest.h>

#include "window_layout.h"

namespace {

// The rows the window takes with its shadow: frame, blank rows, list,
// gap, buttons.
int rows_taken(const window_layout &layout)
{
    return 3 + layout.blank_rows + layout.list_rows + layout.gap_rows +
           (layout.compact_buttons ? 1 : 4);
}

TEST(LayOutWindow, KeepsTheOrdinaryLayoutWhereItFits)
{
    const struct {
        int screen_rows;
        int list_length;
        int list_rows;
    } cases[] = {
        {24, 30, 12}, {24, 3, 3}, {13, 30, 1}, {50, 30, 30}, {14, 1, 1},
    };
    for (const auto &c : cases) {
        window_layout layout = lay_out_window(c.screen_rows, c.list_length);
        EXPECT_TRUE(layout.ordinary) << c.screen_rows;
        EXPECT_EQ(layout.list_rows, c.list_rows) << c.screen_rows << " rows, " << c.list_length;
        EXPECT_EQ(layout.blank_rows, 2);
        EXPECT_EQ(layout.gap_rows, 1);
        EXPECT_FALSE(layout.compact_buttons);
    }
}

// Short screens give up the empty rows before rows of the list, then the
// full buttons; the window stays off the first and the last row.
TEST(LayOutWindow, GivesUpEmptyRowsThenFullButtonsOnShortScreens)
{
    const struct {
        int screen_rows;
        int list_length;
        int list_rows;
        int blank_rows;
        int gap_rows;
        bool compact_buttons;
    } cases[] = {
        {12, 30, 3, 0, 0, false}, {12, 2, 2, 0, 1, false},  {12, 1, 1, 0, 1, false},
        {11, 30, 2, 0, 0, false}, {10, 30, 1, 0, 0, false}, {9, 30, 3, 0, 0, true},
        {8, 30, 2, 0, 0, true},   {8, 1, 1, 0, 1, true},    {7, 30, 1, 0, 0, true},
    };
    for (const auto &c : cases) {
        window_layout layout = lay_out_window(c.screen_rows, c.list_length);
        std::string name =
            std::to_string(c.screen_rows) + " rows, " + std::to_string(c.list_length) + " tools";
        EXPECT_FALSE(layout.ordinary) << name;
        EXPECT_EQ(layout.list_rows, c.list_rows) << name;
        EXPECT_EQ(layout.blank_rows, c.blank_rows) << name;
        EXPECT_EQ(layout.gap_rows, c.gap_rows) << name;
        EXPECT_EQ(layout.compact_buttons, c.compact_buttons) << name;
        EXPECT_GE(layout.frame_top, 1) << name;
        EXPECT_LE(layout.frame_top + rows_taken(layout), c.screen_rows - 1) << name;
    }
}

// Below that, one row of the list and compact buttons all the same.
TEST(LayOutWindow, KeepsOneRowAndCompactButtonsOnTinyScreens)
{
    for (int rows : {1, 2, 5, 6}) {
        window_layout layout = lay_out_window(rows, 30);
        EXPECT_EQ(layout.list_rows, 1) << rows;
        EXPECT_TRUE(layout.compact_buttons) << rows;
    }
}

}  // namespace
