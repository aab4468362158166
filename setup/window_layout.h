// How the menu's window shares the rows of the screen.
#pragma once

// The rows of the window, from top to bottom: its frame, blank rows inside
// the frame above and below its grid, the list, the gap above the buttons,
// the buttons, the frame, and the shadow under it all.
struct window_layout {
    // Laid out by the rules of an ordinary screen: one blank row above and
    // below the grid, a gap of one row, full buttons, the window centred
    // by newt. Otherwise the fields below say where everything goes.
    bool ordinary;
    int list_rows;
    int blank_rows;  // 2 (one above and one below the grid) where ordinary, else 0
    int gap_rows;    // 0 or 1
    bool compact_buttons;
    int frame_top;  // the screen row of the frame's top edge, from 0
};

// The layout on a screen of the given rows for a list of list_length rows.
// The window stays between the root line (the first row) and the help
// line (the last row); when rows are short, it gives up its blank rows,
// then the gap, then its full buttons for compact ones, before it shows
// fewer than three rows of the list (or the whole list, if shorter). Below
// what holds the frame, one list row and compact buttons it keeps that
// much, cut by the screen.
window_layout lay_out_window(int screen_rows, int list_length);
