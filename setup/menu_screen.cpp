// The menu screen: the only part of setup that talks to newt.
#include "menu_screen.h"

#include <libintl.h>
#include <newt.h>
#include <slang.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <clocale>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <memory>
#include <optional>
#include <string>

#include "messages.h"
#include "root_line.h"
#include "row_label.h"
#include "screen_text.h"
#include "terminal.h"
#include "terminal_descriptions.h"
#include "terminal_modes.h"
#include "tool_runner.h"
#include "type_ahead.h"
#include "window_layout.h"

namespace {

constexpr char program_version[] = SETUP_VERSION;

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

// A tool may have left mouse reporting on: the menu's keys would come with
// the reports of every click.
void turn_mouse_reporting_off()
{
    SLtt_write_string(const_cast<char *>(mouse_reporting_off_text()));
    SLtt_flush_output();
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

// The button bar of a short screen: each button one row high.
newtGrid compact_button_bar(const button_labels &labels, newtComponent *run, newtComponent *quit)
{
    *run = newtCompactButton(-1, -1, labels.run.c_str());
    *quit = newtCompactButton(-1, -1, labels.quit.c_str());
    newtGrid bar = newtCreateGrid(2, 1);
    newtGridSetField(bar, 0, 0, NEWT_GRID_COMPONENT, *run, 0, 0, 0, 0, 0, 0);
    newtGridSetField(bar, 1, 0, NEWT_GRID_COMPONENT, *quit, 1, 0, 0, 0, 0, 0);
    return bar;
}

// Opens the window of a short screen where the layout puts it: centred
// across as newt centres it, widened for its title as newt widens it.
void open_short_window(newtGrid grid, const char *title, const window_layout &layout,
                       screen_size size)
{
    int width = 0;
    int height = 0;
    newtGridGetSize(grid, &width, &height);
    int offset = 0;
    int title_width = display_columns(title);
    if (width < title_width + 2) {
        offset = (title_width + 2 - width) / 2;
        width = title_width + 2;
    }
    int inner_width = width + 2;
    int left = std::max(1, (size.columns - inner_width) / 2);
    newtOpenWindow(left, layout.frame_top + 1, inner_width, height + layout.blank_rows, title);
    newtGridPlace(grid, 1 + offset, layout.blank_rows / 2);
}

// The list, with as many rows as the window's layout gives it at the size.
newtComponent build_listbox_for(const tool_catalogue &catalogue, screen_size size)
{
    window_layout layout = lay_out_window(size.rows, static_cast<int>(catalogue.size()));
    return build_listbox(catalogue, layout.list_rows, listbox_columns_that_fit(size.columns));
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

// The byte that setup puts back into the input after a stop typed as a
// key, so that the form run ends and the screen is taken again.
constexpr int screen_check_key = 0x1d;

// Bytes that may begin a printable character, the blank aside (it presses
// the button in focus): typed in the list, they move to a row.
void add_type_ahead_keys(newtComponent form)
{
    for (int byte = 0x21; byte <= 0xff; ++byte) {
        if (byte != 0x7f)
            newtFormAddHotKey(form, byte);
    }
}

// Opens the window of the list above the two buttons, laid out for the
// size, and gives the form its components, the list first. The form ends
// on Esc, on a change of the terminal's size, on a request to draw the
// screen anew, and on the keys that move through the list by a page or by
// a character.
menu_window open_window(newtComponent listbox, int list_length, screen_size size)
{
    window_layout layout = lay_out_window(size.rows, list_length);
    menu_window window{};
    window.size = size;
    window.listbox = listbox;
    window.form = newtForm(nullptr, nullptr, 0);
    window.grid = newtCreateGrid(1, 2);
    button_labels labels = fitted_button_labels(grid_columns_that_fit(size.columns));
    newtGrid buttons = layout.compact_buttons
                           ? compact_button_bar(labels, &window.run_button, &window.quit_button)
                           : newtButtonBar(labels.run.data(), &window.run_button,
                                           labels.quit.data(), &window.quit_button, nullptr);

    newtGridSetField(window.grid, 0, 0, NEWT_GRID_COMPONENT, window.listbox, 1, 0, 1, 0,
                     NEWT_ANCHOR_TOP, 0);
    newtGridSetField(window.grid, 0, 1, NEWT_GRID_SUBGRID, buttons, 0, layout.gap_rows, 0, 0,
                     NEWT_ANCHOR_TOP, 0);
    // TRANSLATORS: the title of the window that holds the list of tools.
    std::string title = cut_to_columns(dcgettext(nullptr, "Choose a Tool", LC_MESSAGES),
                                       title_columns_that_fit(size.columns));
    if (layout.ordinary)
        newtGridWrappedWindow(window.grid, title.data());
    else
        open_short_window(window.grid, title.c_str(), layout, size);
    newtFormAddComponents(window.form, window.listbox, window.run_button, window.quit_button,
                          nullptr);
    newtFormAddHotKey(window.form, NEWT_KEY_ESCAPE);
    newtFormAddHotKey(window.form, NEWT_KEY_RESIZE);
    newtFormAddHotKey(window.form, NEWT_KEY_PGUP);
    newtFormAddHotKey(window.form, NEWT_KEY_PGDN);
    newtFormAddHotKey(window.form, screen_check_key);
    add_type_ahead_keys(window.form);
    if (redraw_request_descriptor() >= 0)
        newtFormWatchFd(window.form, redraw_request_descriptor(), NEWT_FD_READ);
    return window;
}

void close_window(const menu_window &window)
{
    newtPopWindow();
    newtFormDestroy(window.form);
    newtGridFree(window.grid, 1);
}

std::size_t current_position(const menu_window &window)
{
    return reinterpret_cast<std::size_t>(newtListboxGetCurrent(window.listbox));
}

bool same_size(screen_size first, screen_size second)
{
    return first.rows == second.rows && first.columns == second.columns;
}

// Follows the terminal where its size changed since the window was made,
// as often as it changed meanwhile: slang's screen is made anew at the new
// size (newt only reads the size), everything is drawn again, the window
// laid out for the size, with the same row current and the same element in
// focus. newt can move no window, so the window is made anew; the old
// grids go with it.
void follow_terminal_size(const tool_catalogue &catalogue, menu_window &window)
{
    for (screen_size size = terminal_size(); !same_size(size, window.size);
         size = terminal_size()) {
        std::size_t position = current_position(window);
        newtComponent focus = newtFormGetCurrent(window.form);
        bool on_run_button = focus == window.run_button;
        bool on_quit_button = focus == window.quit_button;

        close_window(window);
        newtPopHelpLine();
        SLsmg_reinit_smg();

        draw_screen_lines(size.columns);
        window = open_window(build_listbox_for(catalogue, size), static_cast<int>(catalogue.size()),
                             size);
        newtListboxSetCurrent(window.listbox, static_cast<int>(position));
        if (on_run_button)
            newtFormSetCurrent(window.form, window.run_button);
        if (on_quit_button)
            newtFormSetCurrent(window.form, window.quit_button);
    }
}

// Once setup has been stopped and continued, the screen is taken again as
// after a tool, and drawn anew at the size it has now. In the background
// setup leaves the terminal alone until it is back in the foreground.
void take_screen_again_if_asked(const tool_catalogue &catalogue, menu_window &window)
{
    if (!terminal_in_foreground())
        return;
    if (take_redraw_requests()) {
        newtSuspend();
        newtResume();
        turn_mouse_reporting_off();
    }
    follow_terminal_size(catalogue, window);
}

// A stop typed as a key: newt hands it to this callback inside its key
// loop, which goes on reading keys after it; the key put back ends the
// form run so that the screen is taken again.
void stop_typed(void * /*data*/)
{
    kill(getpid(), SIGTSTP);
    SLang_ungetkey(screen_check_key);
}

// newt loads the terminal's description anew.
int take_terminal()
{
    trusted_descriptions_only trusted;
    return newtInit();
}

void take_screen(int screen_columns)
{
    if (take_terminal() != 0) {
        newtFinished();
        // TRANSLATORS: the error messages of setup keep the empty line in
        // front and the line feed at the end; "ERROR" may be translated.
        fatal_error("\nERROR - Cannot set up the screen.\n");
    }
    newtSetSuspendCallback(stop_typed, nullptr);
    draw_screen_lines(screen_columns);
}

// What the end of a form run asks of the menu.
enum class form_end {
    run_tool,
    leave,
    check_screen,
    page_up,
    page_down,
    character,
    ignore,
    failure
};

// The rest of a key sequence that newt does not know (Ctrl with an arrow,
// Alt with a letter, say): newt hands over the Esc and keeps the rest,
// which would come as characters. A control sequence ends with a byte from
// @ to ~; Esc with another character is that character with Alt.
void discard_rest_of_sequence()
{
    if (SLang_input_pending(0) <= 0)
        return;
    unsigned int introducer = SLang_getkey();
    if (introducer != '[' && introducer != 'O')
        return;
    while (SLang_input_pending(0) > 0) {
        unsigned int byte = SLang_getkey();
        if (byte >= '@' && byte <= '~')
            return;
    }
}

// Esc alone leaves; one that began a key sequence newt does not know does
// nothing.
form_end escape_end()
{
    if (SLang_input_pending(0) <= 0)
        return form_end::leave;
    discard_rest_of_sequence();
    return form_end::ignore;
}

form_end hotkey_end(int key)
{
    switch (key) {
    case NEWT_KEY_RESIZE:
    case screen_check_key:
        return form_end::check_screen;
    case NEWT_KEY_ESCAPE:
        return escape_end();
    case NEWT_KEY_PGUP:
        return form_end::page_up;
    case NEWT_KEY_PGDN:
        return form_end::page_down;
    default:
        return key < 0x100 ? form_end::character : form_end::run_tool;
    }
}

// The Quit button and Esc leave; any other component, and F12, which newt
// binds on every form, run the current row's tool. newt's error, or no
// component, means that the terminal is lost.
form_end end_of_run(const newtExitStruct &end, const menu_window &window)
{
    switch (end.reason) {
    case newtExitStruct::NEWT_EXIT_COMPONENT:
        if (end.u.co == nullptr)
            return form_end::failure;
        return end.u.co == window.quit_button ? form_end::leave : form_end::run_tool;
    case newtExitStruct::NEWT_EXIT_HOTKEY:
        return hotkey_end(end.u.key);
    case newtExitStruct::NEWT_EXIT_FDREADY:
        return form_end::check_screen;
    default:
        return form_end::failure;
    }
}

bool list_in_focus(const menu_window &window)
{
    return newtFormGetCurrent(window.form) == window.listbox;
}

// PgDn and PgUp move by the rows shown, so that one undoes the other.
void move_by_page(const menu_window &window, int pages)
{
    if (!list_in_focus(window))
        return;
    int width = 0;
    int rows = 0;
    newtComponentGetSize(window.listbox, &width, &rows);
    int row = static_cast<int>(current_position(window)) + pages * std::max(rows, 1);
    newtListboxSetCurrent(window.listbox, row);
}

// The character that a typed byte begins, once the rest of its bytes have
// been read; nothing for one that is no printable character of the locale.
std::optional<wchar_t> typed_character(int first_byte)
{
    char bytes[MB_LEN_MAX];
    std::size_t length = 0;
    bytes[length++] = static_cast<char>(first_byte);
    for (;;) {
        std::mbstate_t state{};
        wchar_t character = 0;
        std::size_t result = std::mbrtowc(&character, bytes, length, &state);
        if (result == static_cast<std::size_t>(-2) && length < sizeof bytes &&
            SLang_input_pending(1) > 0) {
            bytes[length++] = static_cast<char>(SLang_getkey());
            continue;
        }
        if (result == 0 || result > length || !std::iswprint(static_cast<wint_t>(character)))
            return std::nullopt;
        return character;
    }
}

// A character typed in the list moves to the next row whose name begins
// with it.
void move_to_character(const tool_catalogue &catalogue, const menu_window &window, int first_byte)
{
    std::optional<wchar_t> typed = typed_character(first_byte);
    if (!typed || !list_in_focus(window))
        return;
    std::optional<std::size_t> row =
        next_row_beginning_with(catalogue, current_position(window), *typed);
    if (row)
        newtListboxSetCurrent(window.listbox, static_cast<int>(*row));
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

// The window that says why a tool could not be started, made for the
// screen's size.
struct message_window {
    newtComponent form;
    newtGrid grid;
};

// On one line where the screen is wide enough (newtWinMessage would wrap
// it at 35 columns). Besides the text, a screen row holds the window's
// frame, the blank column inside it on either side and its shadow. Laid
// out as the menu's window is, with the text for the list, it stays
// between the root line and the help line, cut where the screen is too
// short for all of it. The form ends on OK, and also on a change of the
// terminal's size or a request to draw the screen anew.
message_window open_message(char *text, screen_size size)
{
    constexpr int columns_besides_text = 2 + 2 + 1;
    int width = std::max(1, std::min(display_columns(text), size.columns - columns_besides_text));
    int text_width = 0;
    int text_rows = 0;
    std::unique_ptr<char, decltype(&std::free)> flowed(
        newtReflowText(text, width, 0, 0, &text_width, &text_rows), &std::free);
    window_layout layout = lay_out_window(size.rows, text_rows);
    newtComponent message = newtTextbox(-1, -1, text_width, layout.list_rows, 0);
    newtTextboxSetText(message, flowed.get());
    // TRANSLATORS: the button that closes that window.
    const char *ok = dcgettext(nullptr, "OK", LC_MESSAGES);
    newtComponent ok_button =
        layout.compact_buttons ? newtCompactButton(-1, -1, ok) : newtButton(-1, -1, ok);

    message_window window{};
    window.grid = newtCreateGrid(1, 2);
    newtGridSetField(window.grid, 0, 0, NEWT_GRID_COMPONENT, message, 0, 0, 0, 0, NEWT_ANCHOR_LEFT,
                     0);
    newtGridSetField(window.grid, 0, 1, NEWT_GRID_COMPONENT, ok_button, 0, layout.gap_rows, 0, 0, 0,
                     0);
    // TRANSLATORS: the title of the window that says why a tool could not
    // be started; the same words as the button "Run Tool" in English, but a
    // title, which some languages word otherwise.
    std::string title = cut_to_columns(translated_in_context("window title", "Run Tool"),
                                       title_columns_that_fit(size.columns));
    if (layout.ordinary)
        newtGridWrappedWindow(window.grid, title.data());
    else
        open_short_window(window.grid, title.c_str(), layout, size);
    window.form = newtForm(nullptr, nullptr, 0);
    newtFormAddComponents(window.form, message, ok_button, nullptr);
    newtFormAddHotKey(window.form, NEWT_KEY_RESIZE);
    newtFormAddHotKey(window.form, screen_check_key);
    if (redraw_request_descriptor() >= 0)
        newtFormWatchFd(window.form, redraw_request_descriptor(), NEWT_FD_READ);
    return window;
}

// Says, in a window with an OK button, why a tool could not be started;
// the window follows the terminal's size with the menu behind it.
void report_failed_start(int error, const tool_catalogue &catalogue, menu_window &menu)
{
    char text[1024];
    // TRANSLATORS: shown in a window when no process could be started for
    // the tool's shell; %s is the system's reason, such as "Resource
    // temporarily unavailable".
    std::snprintf(text, sizeof text, translated_format("Cannot run the tool: %s"),
                  std::strerror(error));
    for (;;) {
        message_window message = open_message(text, menu.size);
        newtExitStruct end{};
        newtFormRun(message.form, &end);
        newtFormDestroy(message.form);
        newtGridFree(message.grid, 0);
        newtPopWindow();
        bool screen_changed = end.reason == newtExitStruct::NEWT_EXIT_FDREADY ||
                              (end.reason == newtExitStruct::NEWT_EXIT_HOTKEY &&
                               (end.u.key == NEWT_KEY_RESIZE || end.u.key == screen_check_key));
        if (!screen_changed)
            return;
        take_screen_again_if_asked(catalogue, menu);
    }
}

// The tool gets the terminal in the modes setup found it in, whatever an
// earlier tool left behind, while the menu waits. A tool whose shell could
// not be started at all is reported; one that ran leaves no trace, mouse
// reporting that it turned on included.
void run_tool(const tool_catalogue &catalogue, menu_window &window)
{
    newtSuspend();
    int error = run_tool_command(catalogue[current_position(window)].command);
    newtResume();
    turn_mouse_reporting_off();
    follow_terminal_size(catalogue, window);
    if (error != 0)
        report_failed_start(error, catalogue, window);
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
    wait_for_foreground();
    screen_size size = terminal_size();
    newtComponent listbox = build_listbox_for(catalogue, size);
    hold_terminal();
    take_screen(size.columns);
    menu_window window = open_window(listbox, static_cast<int>(catalogue.size()), size);
    // A change of size before newt watched for it would be lost.
    follow_terminal_size(catalogue, window);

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
        case form_end::check_screen:
            take_screen_again_if_asked(catalogue, window);
            break;
        case form_end::page_up:
            move_by_page(window, -1);
            break;
        case form_end::page_down:
            move_by_page(window, 1);
            break;
        case form_end::character:
            move_to_character(catalogue, window, end.u.key);
            break;
        case form_end::ignore:
            break;
        case form_end::run_tool:
            run_tool(catalogue, window);
            break;
        }
    }
}
