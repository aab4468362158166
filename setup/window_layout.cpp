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
// What full buttons take beyond compact ones: their frames and shadow.
constexpr int rows_of_button_frames = rows_of_full_buttons - rows_of_compact_buttons;
// The two blank rows and the gap of an ordinary window.
constexpr int ordinary_empty_rows = 3;
// The rows of the list that a short screen keeps while it has empty rows
// to give up. The ordinary window comes back only once it shows as many,
// so that a screen one row taller never shows fewer rows of the list.
constexpr int list_rows_kept = 3;

}  // namespace

window_layout lay_out_window(int screen_rows, int list_length)
{
    int room = screen_rows - rows_of_screen_lines;
    int kept = std::clamp(list_length, 1, list_rows_kept);
    int ordinary_fixed = rows_of_frame + rows_of_full_buttons + ordinary_empty_rows;
    if (room - ordinary_fixed >= kept) {
        int list_rows = std::min(list_length, room - ordinary_fixed);
        return {true, list_rows, 2, 1, false, 1};
    }
    // Short of that, the rows beyond the list go back in the opposite order
    // to the one they were given up in: the buttons' frames, then the gap.
    int fixed = rows_of_frame + rows_of_compact_buttons;
    int list_rows = std::clamp(room - fixed, 1, kept);
    int spare = std::max(0, room - fixed - list_rows);
    bool compact = spare < rows_of_button_frames;
    if (!compact)
        spare -= rows_of_button_frames;
    int gap_rows = std::min(spare, 1);
    spare -= gap_rows;
    return {false, list_rows, 0, gap_rows, compact, 1 + spare / 2};
}
