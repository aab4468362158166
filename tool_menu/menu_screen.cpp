// The menu screen: the only part of setup that talks to newt.
#include "menu_screen.h"

#include <libintl.h>
#include <newt.h>

#include <algorithm>
#include <clocale>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "messages.h"
#include "terminal.h"
#include "terminal_modes.h"
#include "tool_runner.h"

namespace {

constexpr char program_version[] = "1.19.11";

// Besides the list, a screen holds the root line and the help line, and
// the window its frame, a blank row above and below its grid, the gap above
// the buttons, the buttons (4 rows) and its shadow.
int listbox_rows_that_fit(int screen_rows)
{
    constexpr int rows_besides_list = 2 + 2 + 2 + 1 + 4 + 1;
    return std::max(1, screen_rows - rows_besides_list);
}

// Besides the list, a screen row holds the window's frame and the blank
// column inside it on either side, the grid's padding around the list, and
// the window's shadow.
int listbox_columns_that_fit(int screen_columns)
{
    constexpr int columns_besides_list = 2 + 2 + 2 + 1;
    return std::max(1, screen_columns - columns_besides_list);
}

// One row per entry, carrying the entry's position. A list too long for
// the screen is cut to what fits and scrolls, so the buttons stay visible;
// one too wide is cut to what fits, so that a long name cannot push the
// window, and the other rows with it, off the screen.
newtComponent build_listbox(const tool_catalogue &catalogue, int rows_that_fit,
                            int columns_that_fit)
{
    int height = static_cast<int>(catalogue.size());
    int flags = NEWT_FLAG_RETURNEXIT;
    if (height > rows_that_fit) {
        height = rows_that_fit;
        flags |= NEWT_FLAG_SCROLL;
    }
    newtComponent listbox = newtListbox(2, 1, height, flags);

    char label[row_label_size];
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        format_row_label(catalogue[i].name.c_str(), label);
        // NOLINTNEXTLINE(performance-no-int-to-ptr): newt keeps a row's data as a pointer
        newtListboxAppendEntry(listbox, label, reinterpret_cast<void *>(i));
    }
    int width = 0;
    int rows = 0;
    newtComponentGetSize(listbox, &width, &rows);
    if (width > columns_that_fit)
        newtListboxSetWidth(listbox, columns_that_fit);
    return listbox;
}

void take_screen()
{
    if (newtInit() != 0) {
        newtFinished();
        fatal_error("\nERROR - Cannot set up the screen.\n");
    }
    newtCls();
    newtPushHelpLine(dcgettext(
        nullptr, "    <Tab>/<Alt-Tab> between elements  |    Use <Enter> to edit a selection",
        LC_MESSAGES));

    char root_line[root_line_size];
    format_root_line(root_line,
                     translated_format("Text Mode Setup Utility %-28s (C) 2026 Quarvel developers"),
                     program_version);
    newtDrawRootText(0, 0, root_line);
}

// Opens the window of the list above the two buttons and gives the form
// its components, the list first.
newtComponent build_form(newtComponent listbox, newtComponent *quit_button)
{
    newtComponent form = newtForm(nullptr, nullptr, 0);
    newtGrid grid = newtCreateGrid(1, 2);

    char *quit_label = dcgettext(nullptr, "Quit", LC_MESSAGES);
    char *run_label = dcgettext(nullptr, "Run Tool", LC_MESSAGES);
    newtComponent run_button;
    newtGrid buttons = newtButtonBar(run_label, &run_button, quit_label, quit_button, nullptr);

    newtGridSetField(grid, 0, 0, NEWT_GRID_COMPONENT, listbox, 1, 0, 1, 0, NEWT_ANCHOR_TOP, 0);
    newtGridSetField(grid, 0, 1, NEWT_GRID_SUBGRID, buttons, 0, 1, 0, 0, NEWT_ANCHOR_TOP, 0);
    newtGridWrappedWindow(grid, dcgettext(nullptr, "Choose a Tool", LC_MESSAGES));
    newtFormAddComponents(form, listbox, run_button, *quit_button, nullptr);
    return form;
}

// The columns that a text takes on the screen, under the locale's
// character set; a byte that starts no character takes one.
int text_columns(const char *text)
{
    std::mbstate_t state{};
    std::size_t left = std::strlen(text);
    int columns = 0;
    while (left > 0) {
        wchar_t character = 0;
        std::size_t length = std::mbrtowc(&character, text, left, &state);
        if (length == static_cast<std::size_t>(-1) || length == static_cast<std::size_t>(-2)) {
            state = std::mbstate_t{};
            length = 1;
            columns += 1;
        } else {
            length = std::max<std::size_t>(length, 1);
            columns += std::max(wcwidth(character), 0);
        }
        text += length;
        left -= length;
    }
    return columns;
}

// Says, in a window with an OK button, why a tool could not be started:
// on one line where the screen is wide enough (newtWinMessage would wrap
// it at 35 columns). Besides the text, a screen row holds the window's
// frame, the blank column inside it on either side and its shadow.
void report_failed_start(int error)
{
    char text[1024];
    std::snprintf(text, sizeof text, translated_format("Cannot run the tool: %s"),
                  std::strerror(error));
    int columns = 0;
    int rows = 0;
    newtGetScreenSize(&columns, &rows);
    constexpr int columns_besides_text = 2 + 2 + 1;
    int width = std::max(1, std::min(text_columns(text), columns - columns_besides_text));
    newtComponent message = newtTextboxReflowed(-1, -1, text, width, 0, 0, 0);
    newtComponent ok_button = newtButton(-1, -1, dcgettext(nullptr, "OK", LC_MESSAGES));

    newtGrid grid = newtCreateGrid(1, 2);
    newtGridSetField(grid, 0, 0, NEWT_GRID_COMPONENT, message, 0, 0, 0, 0, NEWT_ANCHOR_LEFT, 0);
    newtGridSetField(grid, 0, 1, NEWT_GRID_COMPONENT, ok_button, 0, 1, 0, 0, 0, 0);
    newtGridWrappedWindow(grid, dcgettext(nullptr, "Run Tool", LC_MESSAGES));
    newtComponent form = newtForm(nullptr, nullptr, 0);
    newtFormAddComponents(form, message, ok_button, nullptr);
    newtRunForm(form);
    newtGridFree(grid, 0);
    newtFormDestroy(form);
    newtPopWindow();
}

// The tool gets the terminal in the modes setup found it in, whatever an
// earlier tool left behind, while the menu waits. A tool whose shell could
// not be started at all is reported; one that ran leaves no trace.
void run_tool(const tool_entry &entry)
{
    newtSuspend();
    int error = run_tool_command(entry.command);
    newtResume();
    if (error != 0)
        report_failed_start(error);
}

void give_screen_back(newtComponent form)
{
    newtPopWindow();
    newtFormDestroy(form);
    newtFinished();
}

}  // namespace

void run_tool_menu(const tool_catalogue &catalogue)
{
    require_screen_terminal();
    screen_size size = terminal_size();
    newtComponent listbox = build_listbox(catalogue, listbox_rows_that_fit(size.rows),
                                          listbox_columns_that_fit(size.columns));
    hold_terminal();
    take_screen();
    newtComponent quit_button;
    newtComponent form = build_form(listbox, &quit_button);

    // Every way out of the form but "Quit" runs the current row's tool;
    // a run that ends with no component means the terminal is lost.
    for (;;) {
        newtComponent chosen = newtRunForm(form);
        if (chosen == quit_button)
            break;
        if (chosen == nullptr) {
            give_screen_back(form);
            std::exit(EXIT_FAILURE);
        }
        auto position = reinterpret_cast<std::size_t>(newtListboxGetCurrent(listbox));
        run_tool(catalogue[position]);
    }
    give_screen_back(form);
    give_terminal_back();
}
