// Records the terminal's modes and gives them back, with the screen, on
// every way out of setup, the signals that end it included.
//
// A signal handler may call only async-signal-safe functions, and
// newtFinished is none: it goes through the screen library's buffers and
// the terminal description. What it writes is therefore worked out here
// beforehand, from the same description, and the handler only writes it
// and calls tcsetattr, then ends setup by the same signal. A flag or a pipe
// that the form loop watched would not do: newt's key loop passes over
// signals, and a signal can come while newt draws or while a tool runs,
// when no form runs at all.
#include "terminal_modes.h"

#include <fcntl.h>
#include <slang.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <vector>

namespace {

// Who has the terminal, as the signal handler sees it.
enum holder : int {
    nobody,  // the screen is not up (yet, or any more)
    menu,    // the menu's screen, or newt busy taking or leaving it
    tool,    // a tool's: setup leaves the terminal alone
};
volatile std::sig_atomic_t terminal_holder = nobody;

// The terminal whose modes the screen library sets: the controlling
// terminal, or standard input where there is none, as the library chooses.
int terminal = -1;
termios recorded_modes{};
bool modes_recorded = false;

// The screen's reset, in three parts: the middle one moves the cursor to
// the last line of a screen of i + 1 rows. Resizing the window changes
// which one applies; a screen taller than the table gets its last row.
constexpr int rows_prepared = 1024;
int rows_at_start = 24;
std::string reset_before_cursor;
std::vector<std::string> cursor_to_last_line;
std::string reset_after_cursor;

const int ending_signals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};

// A capability of the loaded terminal type, or nothing.
std::string capability(const char *name)
{
    const char *text = SLtt_tgetstr(const_cast<char *>(name));
    return text != nullptr ? text : "";
}

std::string cursor_to_line(int row)
{
    std::string address = capability("cm");
    if (address.empty())
        return "";
    const char *text = SLtt_tgoto(address.data(), 0, row);
    return text != nullptr ? text : "";
}

// As newtFinished: the cursor shown ...
std::string reset_before_cursor_text()
{
    return capability("ve");
}

// ... and, once it is on the last line, attributes and colours reset, the
// line cleared and the alternate screen left.
std::string reset_after_cursor_text()
{
    return capability("me") + capability("op") + capability("ce") + capability("te");
}

void prepare_screen_reset(int rows)
{
    rows_at_start = std::max(rows, 1);
    reset_before_cursor = reset_before_cursor_text();
    for (int r = 1; r <= std::max(rows_prepared, rows_at_start); ++r)
        cursor_to_last_line.push_back(cursor_to_line(r - 1));
    reset_after_cursor = reset_after_cursor_text();
}

// From here on, only what a signal handler may call.

void write_all(const std::string &text)
{
    const char *rest = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t written = write(STDOUT_FILENO, rest, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        rest += written;
        left -= static_cast<std::size_t>(written);
    }
}

void set_recorded_modes()
{
    if (!modes_recorded)
        return;
    while (tcsetattr(terminal, TCSADRAIN, &recorded_modes) != 0 && errno == EINTR) {
    }
}

// The rows the terminal has now. TIOCGWINSZ is a bare system call;
// tcgetwinsize, its newer standard name, is async-signal-safe.
int current_rows()
{
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0)
        return size.ws_row;
    return rows_at_start;
}

// What newtFinished does: the screen first, in the modes it was drawn in,
// then the modes.
void give_screen_back_now()
{
    std::size_t rows =
        std::min(static_cast<std::size_t>(current_rows()), cursor_to_last_line.size());
    write_all(reset_before_cursor);
    write_all(cursor_to_last_line[rows - 1]);
    write_all(reset_after_cursor);
    set_recorded_modes();
}

[[noreturn]] void end_by(int signal)
{
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    sigaction(signal, &plain, nullptr);
    sigset_t just_this;
    sigemptyset(&just_this);
    sigaddset(&just_this, signal);
    sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
    kill(getpid(), signal);
    _exit(128 + signal);  // only if the default action did not end the process
}

// An interrupt or quit typed on the terminal (sent by the kernel, where
// kill sends SI_USER) is meant for the tool in the foreground. Typed while
// the menu waits, both are keys, not signals; typed after a tool has
// ended, before newt has the terminal back in raw mode, they still belong
// to that tool, so the menu passes over them rather than end.
void on_ending_signal(int signal, siginfo_t *info, void * /*context*/)
{
    int saved_errno = errno;
    std::sig_atomic_t holder = terminal_holder;
    bool typed = (signal == SIGINT || signal == SIGQUIT) && info->si_code == SI_KERNEL;
    if (typed && holder != nobody) {
        errno = saved_errno;
        return;
    }
    if (holder == menu)
        give_screen_back_now();
    end_by(signal);
}

// A signal ignored when setup started (as nohup, or a shell for a
// background command, leave them) stays ignored, for the tools too.
void handle_ending_signals()
{
    struct sigaction handler {};
    handler.sa_sigaction = on_ending_signal;
    handler.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&handler.sa_mask);
    for (int signal : ending_signals)
        sigaddset(&handler.sa_mask, signal);
    for (int signal : ending_signals) {
        struct sigaction before {};
        if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN)
            continue;
        sigaction(signal, &handler, nullptr);
    }
}

}  // namespace

std::string screen_reset_text(int rows)
{
    return reset_before_cursor_text() + cursor_to_line(rows - 1) + reset_after_cursor_text();
}

void hold_terminal()
{
    terminal = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal < 0)
        terminal = STDIN_FILENO;
    modes_recorded = tcgetattr(terminal, &recorded_modes) == 0;

    SLtt_get_screen_size();
    prepare_screen_reset(SLtt_Screen_Rows);
    std::atexit(give_terminal_back);
    handle_ending_signals();
    terminal_holder = menu;
}

void lend_terminal_to_tool()
{
    terminal_holder = tool;
}

void take_terminal_back()
{
    terminal_holder = menu;
}

void restore_terminal_modes()
{
    set_recorded_modes();
}

void give_terminal_back()
{
    terminal_holder = nobody;
    set_recorded_modes();
}
