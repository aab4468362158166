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
        {24, 30, 12}, {24, 3, 3}, {15, 30, 3}, {50, 30, 30}, {14, 1, 1}, {13, 1, 1},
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

// Short screens give up the empty rows, then the full buttons, before
// rows of the list; the window stays off the first and the last row.
TEST(LayOutWindow, GivesUpEmptyRowsThenFullButtonsOnShortScreens)
{
    const struct {
        int screen_rows;
        int list_length;
        int list_rows;
        int gap_rows;
        bool compact_buttons;
    } cases[] = {
        {14, 30, 3, 1, false}, {13, 30, 3, 1, false}, {12, 30, 3, 0, false}, {12, 2, 2, 1, false},
        {12, 1, 1, 1, false},  {11, 30, 3, 1, true},  {10, 30, 3, 1, true},  {10, 1, 1, 0, false},
        {9, 30, 3, 0, true},   {8, 30, 2, 0, true},   {8, 1, 1, 1, true},    {7, 30, 1, 0, true},
    };
    for (const auto &c : cases) {
        window_layout layout = lay_out_window(c.screen_rows, c.list_length);
        std::string name =
            std::to_string(c.screen_rows) + " rows, " + std::to_string(c.list_length) + " tools";
        EXPECT_FALSE(layout.ordinary) << name;
        EXPECT_EQ(layout.list_rows, c.list_rows) << name;
        EXPECT_EQ(layout.blank_rows, 0) << name;
        EXPECT_EQ(layout.gap_rows, c.gap_rows) << name;
        EXPECT_EQ(layout.compact_buttons, c.compact_buttons) << name;
        EXPECT_GE(layout.frame_top, 1) << name;
        EXPECT_LE(layout.frame_top + rows_taken(layout), c.screen_rows - 1) << name;
    }
}

// A screen one row taller never shows fewer rows of the list, and every
// layout from the smallest that holds the window fits in it.
TEST(LayOutWindow, ShowsNoFewerRowsOnATallerScreen)
{
    for (int length : {1, 2, 3, 4, 5, 30}) {
        for (int rows = 7; rows < 40; ++rows) {
            std::string name = std::to_string(rows) + " rows, " + std::to_string(length) + " tools";
            window_layout layout = lay_out_window(rows, length);
            EXPECT_LE(lay_out_window(rows - 1, length).list_rows, layout.list_rows) << name;
            EXPECT_LE(layout.frame_top + rows_taken(layout), rows - 1) << name;
        }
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
