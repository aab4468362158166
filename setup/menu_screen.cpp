// The menu screen: the only part of setup that talks to newt.
#include "menu_screen.h"

#include <libintl.h>
#include <newt.h>
#include <slang.h>

#include <algorithm>
#include <clocale>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "messages.h"
#include "root_line.h"
#include "row_label.h"
#include "screen_text.h"
#include "terminal.h"
#include "terminal_modes.h"
#include "tool_runner.h"

namespace {

constexpr char program_version[] = SETUP_VERSION;

// Besides the list, a screen holds the root line and the help line, and
// the window its frame, a blank row above and below its grid, the gap above
// the buttons, the buttons (4 rows) and its shadow.
int listbox_rows_that_fit(int screen_rows)
{
    constexpr int rows_besides_list = 2 + 2 + 2 + 1 + 4 + 1;
    return std::max(1, screen_rows - rows_besides_list);
}

// Besides its grid, a window takes its frame, a blank column inside the
// frame on either side, and its shadow.
int grid_columns_that_fit(int screen_columns)
{
    return screen_columns - (2 + 2 + 1);
}

// The grid pads the list with a column on either side.
int listbox_columns_that_fit(int screen_columns)
{
    return std::max(1, grid_columns_that_fit(screen_columns) - 2);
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

// The title stands in the window's top edge between "┤ " and " ├"; a
// longer title would widen the window past its grid.
int title_columns_that_fit(int screen_columns)
{
    return grid_columns_that_fit(screen_columns) - 2;
}

// The help line, cut where it is wider than the screen. A cut line leaves
// the bottom right corner free: slang fills that corner by inserting a
// character, which garbles a double-width character beside it.
std::string help_line_that_fits(int screen_columns)
{
    const char *help = dcgettext(
        nullptr,
        // TRANSLATORS: the key help along the bottom of the screen, on one
        // line of at most 80 columns: four blanks, the keys that move between
        // elements, two blanks, "|", four blanks, what Enter does. Keep the key
        // names <Tab>, <Alt-Tab> and <Enter>, or write them as keyboards of the
        // language label them. "Edit a selection" means acting on the chosen
        // row or button: Enter runs the tool or presses the button. Say what
        // the English says, not "change which row is chosen".
        "    <Tab>/<Alt-Tab> between elements  |    Use <Enter> to edit a selection", LC_MESSAGES);
    std::string line = cut_to_columns(help, screen_columns);
    if (help[line.size()] != '\0')
        line = cut_to_columns(help, screen_columns - 1);
    return line;
}

// The help line along the bottom and the root line at the top left, on a
// cleared screen.
void draw_screen_lines(int screen_columns)
{
    newtCls();
    newtPushHelpLine(help_line_that_fits(screen_columns).c_str());

    // TRANSLATORS: the top line of the screen, at most 80 bytes (not
    // characters) once %-28s is filled in: %-28s is the version, such as
    // "1.19.11", padded with blanks to 28 bytes. Keep "%-28s" and the 28 bytes
    // that follow it, " (C) 2026 Quarvel developers", exactly as they are,
    // and shorten the title in front (at most 24 bytes) instead.
    const char *english = gettext_noop("Text Mode Setup Utility %-28s (C) 2026 Quarvel developers");
    char root_line[root_line_size];
    if (!format_root_line(root_line, translated_format(english), program_version))
        format_root_line(root_line, english, program_version);
    newtDrawRootText(0, 0, root_line);
}

void take_screen(int screen_columns)
{
    if (newtInit() != 0) {
        newtFinished();
        // TRANSLATORS: the error messages of setup keep the empty line in
        // front and the line feed at the end; "ERROR" may be translated.
        fatal_error("\nERROR - Cannot set up the screen.\n");
    }
    draw_screen_lines(screen_columns);
}

struct button_labels {
    std::string run;
    std::string quit;
};

// The two labels, "Quit" looked up first, cut to share the room of the
// button bar: each button takes its label and 5 columns (frame and
// shadow), one column apart. Each label gets at least half of the room
// where it needs it, and the other one what is left.
button_labels fitted_button_labels(int grid_columns)
{
    // TRANSLATORS: the two buttons under the list share one line of the
    // window, so keep both labels short; the button "Quit" leaves the menu.
    const char *quit = dcgettext(nullptr, "Quit", LC_MESSAGES);
    // TRANSLATORS: the button that runs the tool of the chosen row.
    const char *run = dcgettext(nullptr, "Run Tool", LC_MESSAGES);
    int room = grid_columns - (5 + 1 + 5);
    int quit_needs = display_columns(cut_to_columns(quit, room).c_str());
    std::string run_label = cut_to_columns(run, std::max(room / 2, room - quit_needs));
    std::string quit_label = cut_to_columns(quit, room - display_columns(run_label.c_str()));
    return {run_label, quit_label};
}

// The window and what it holds, made for one size of the terminal.
struct menu_window {
    screen_size size;
    newtComponent form;
    newtComponent listbox;
    newtComponent run_button;
    newtComponent quit_button;
    newtGrid grid;
};

// Opens the centred window of the list above the two buttons and gives
// the form its components, the list first. The form ends on Esc and on a
// change of the terminal's size too.
menu_window open_window(newtComponent listbox, screen_size size)
{
    menu_window window{};
    window.size = size;
    window.form = newtForm(nullptr, nullptr, 0);
    window.listbox = listbox;
    window.grid = newtCreateGrid(1, 2);
    button_labels labels = fitted_button_labels(grid_columns_that_fit(size.columns));
    newtGrid buttons = newtButtonBar(labels.run.data(), &window.run_button, labels.quit.data(),
                                     &window.quit_button, nullptr);

    newtGridSetField(window.grid, 0, 0, NEWT_GRID_COMPONENT, listbox, 1, 0, 1, 0, NEWT_ANCHOR_TOP,
                     0);
    newtGridSetField(window.grid, 0, 1, NEWT_GRID_SUBGRID, buttons, 0, 1, 0, 0, NEWT_ANCHOR_TOP, 0);
    // TRANSLATORS: the title of the window that holds the list of tools.
    std::string title = cut_to_columns(dcgettext(nullptr, "Choose a Tool", LC_MESSAGES),
                                       title_columns_that_fit(size.columns));
    newtGridWrappedWindow(window.grid, title.data());
    newtFormAddComponents(window.form, listbox, window.run_button, window.quit_button, nullptr);
    newtFormAddHotKey(window.form, NEWT_KEY_ESCAPE);
    newtFormAddHotKey(window.form, NEWT_KEY_RESIZE);
    return window;
}

std::size_t current_position(const menu_window &window)
{
    return reinterpret_cast<std::size_t>(newtListboxGetCurrent(window.listbox));
}

bool same_size(screen_size first, screen_size second)
{
    return first.rows == second.rows && first.columns == second.columns;
}

// Follows the terminal where its size changed since the window was made:
// slang's screen is made anew at the new size (newt only reads the size),
// everything is drawn again, the window centred and the list fitted by
// the rules of start-up, with the same row current and the same element in
// focus. newt can move no window, so the window is made anew; the old
// grids go with it.
void follow_terminal_size(const tool_catalogue &catalogue, menu_window &window)
{
    screen_size size = terminal_size();
    if (same_size(size, window.size))
        return;
    std::size_t position = current_position(window);
    newtComponent focus = newtFormGetCurrent(window.form);
    bool on_run_button = focus == window.run_button;
    bool on_quit_button = focus == window.quit_button;

    newtPopWindow();
    newtFormDestroy(window.form);
    newtGridFree(window.grid, 1);
    newtPopHelpLine();
    SLsmg_reinit_smg();

    draw_screen_lines(size.columns);
    newtComponent listbox = build_listbox(catalogue, listbox_rows_that_fit(size.rows),
                                          listbox_columns_that_fit(size.columns));
    window = open_window(listbox, size);
    newtListboxSetCurrent(listbox, static_cast<int>(position));
    if (on_run_button)
        newtFormSetCurrent(window.form, window.run_button);
    if (on_quit_button)
        newtFormSetCurrent(window.form, window.quit_button);
}

// What the end of a form run asks of the menu.
enum class form_end { run_tool, leave, follow_size, ignore, failure };

// Esc alone leaves. An Esc with more input waiting began a key sequence
// that newt does not know (Ctrl with an arrow, say): newt hands over the
// Esc and keeps the rest, which comes as characters that the list and the
// buttons pass over.
form_end escape_end()
{
    return SLang_input_pending(0) > 0 ? form_end::ignore : form_end::leave;
}

// The Quit button and Esc leave; any other component, and F12, which newt
// binds on every form, run the current row's tool. newt's error, or no
// component, means that the terminal is lost.
form_end end_of_run(const newtExitStruct &end, const menu_window &window)
{
    if (end.reason == newtExitStruct::NEWT_EXIT_COMPONENT) {
        if (end.u.co == nullptr)
            return form_end::failure;
        return end.u.co == window.quit_button ? form_end::leave : form_end::run_tool;
    }
    if (end.reason != newtExitStruct::NEWT_EXIT_HOTKEY)
        return form_end::failure;
    if (end.u.key == NEWT_KEY_RESIZE)
        return form_end::follow_size;
    if (end.u.key == NEWT_KEY_ESCAPE)
        return escape_end();
    return form_end::run_tool;
}

// The translation of text in a message context, looked up as pgettext
// does: gettext keeps the context in front of the text, joined by the
// byte 4. Without a translation the text itself serves.
const char *translated_in_context(const char *context, const char *text)
{
    std::string key = std::string(context) + '\004' + text;
    const char *translation = dcgettext(nullptr, key.c_str(), LC_MESSAGES);
    return translation == key.c_str() ? text : translation;
}

// Says, in a window with an OK button, why a tool could not be started:
// on one line where the screen is wide enough (newtWinMessage would wrap
// it at 35 columns). Besides the text, a screen row holds the window's
// frame, the blank column inside it on either side and its shadow.
void report_failed_start(int error)
{
    char text[1024];
    // TRANSLATORS: shown in a window when no process could be started for
    // the tool's shell; %s is the system's reason, such as "Resource
    // temporarily unavailable".
    std::snprintf(text, sizeof text, translated_format("Cannot run the tool: %s"),
                  std::strerror(error));
    int columns = 0;
    int rows = 0;
    newtGetScreenSize(&columns, &rows);
    constexpr int columns_besides_text = 2 + 2 + 1;
    int width = std::max(1, std::min(display_columns(text), columns - columns_besides_text));
    newtComponent message = newtTextboxReflowed(-1, -1, text, width, 0, 0, 0);
    // TRANSLATORS: the button that closes that window.
    newtComponent ok_button = newtButton(-1, -1, dcgettext(nullptr, "OK", LC_MESSAGES));

    newtGrid grid = newtCreateGrid(1, 2);
    newtGridSetField(grid, 0, 0, NEWT_GRID_COMPONENT, message, 0, 0, 0, 0, NEWT_ANCHOR_LEFT, 0);
    newtGridSetField(grid, 0, 1, NEWT_GRID_COMPONENT, ok_button, 0, 1, 0, 0, 0, 0);
    // TRANSLATORS: the title of the window that says why a tool could not
    // be started; the same words as the button "Run Tool" in English, but a
    // title, which some languages word otherwise.
    std::string title = translated_in_context("window title", "Run Tool");
    newtGridWrappedWindow(grid, title.data());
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
    take_screen(size.columns);
    menu_window window = open_window(listbox, size);

    for (;;) {
        newtExitStruct end{};
        newtFormRun(window.form, &end);
        switch (end_of_run(end, window)) {
        case form_end::leave:
            give_screen_back(window.form);
            give_terminal_back();
            return;
        case form_end::failure:
            give_screen_back(window.form);
            std::exit(EXIT_FAILURE);
        case form_end::follow_size:
            follow_terminal_size(catalogue, window);
            break;
        case form_end::ignore:
            break;
        case form_end::run_tool:
            run_tool(catalogue[current_position(window)]);
            follow_terminal_size(catalogue, window);
            break;
        }
    }
}
