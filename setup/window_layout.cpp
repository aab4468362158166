// Shares the screen's rows between the parts of the menu's window.
#include "window_layout.h"

#include <algorithm>

namespace {

// The root line and the help line.
constexpr int rows_of_screen_lines = 2;
// The frame's two edges and the shadow.
constexpr int rows_of_frame = 3;
constexpr int rows_of_full_buttons = 4;
constexpr int rows_of_compact_buttons = 1;
// The two blank rows and the gap of an ordinary window.
constexpr int ordinary_empty_rows = 3;

}  // namespace

window_layout lay_out_window(int screen_rows, int list_length)
{
    int room = screen_rows - rows_of_screen_lines;
    int ordinary_fixed = rows_of_frame + rows_of_full_buttons + ordinary_empty_rows;
    if (room > ordinary_fixed) {
        int list_rows = std::min(list_length, room - ordinary_fixed);
        return {true, list_rows, 2, 1, false, 1};
    }
    bool compact = room <= rows_of_frame + rows_of_full_buttons;
    int fixed = rows_of_frame + (compact ? rows_of_compact_buttons : rows_of_full_buttons);
    int list_rows = std::clamp(room - fixed, 1, std::max(list_length, 1));
    int spare = std::max(0, room - fixed - list_rows);
    int gap_rows = std::min(spare, 1);
    spare -= gap_rows;
    int blank_rows = spare >= 2 ? 2 : 0;
    spare -= blank_rows;
    return {false, list_rows, blank_rows, gap_rows, compact, 1 + spare / 2};
}
