// Records the terminal's modes and gives them back, with the screen, on
// every way out of setup and before every stop, the signals that end or
// stop it included.
//
// A signal handler may call only async-signal-safe functions, and
// newtFinished is none: it goes through the screen library's buffers and
// the terminal description. What it writes is therefore worked out here
// beforehand, from the same description, into plain arrays; the handlers
// only write those and call tcsetattr, then end or stop setup by the same
// signal. A flag or a pipe that the form loop watched would not do for
// these: newt's key loop passes over signals, and a signal can come while
// newt draws or while a tool runs, when no form runs at all. Only the
// drawing after a continue waits for the form loop, which a pipe wakes.
#include "terminal_modes.h"

#include <fcntl.h>
#include <slang.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "messages.h"

namespace {

// Who has the terminal, as the signal handlers see it.
enum holder : int {
    nobody,  // the screen is not up (yet, or any more)
    menu,    // the menu's screen, or newt busy taking or leaving it
    tool,    // a tool's: setup leaves the terminal alone
};
volatile std::sig_atomic_t terminal_holder = nobody;
// The tool's process while it holds the terminal, 0 otherwise.
volatile std::sig_atomic_t tool_process = 0;
// Set while setup has made the tool's group the terminal's foreground and
// has not taken it back: the foreground may have moved on since, to a job
// of a tool that is a shell, but nobody else takes it from the tool.
volatile std::sig_atomic_t terminal_lent = 0;
// Set once setup has been continued.
volatile std::sig_atomic_t continued = 0;

// The terminal whose modes the screen library sets: the controlling
// terminal, or standard input where there is none, as the library chooses.
int terminal = -1;
termios recorded_modes{};
bool modes_recorded = false;

// The pipe that tells the form loop to draw the screen anew.
int redraw_pipe[2] = {-1, -1};

// A capability's text, kept where a signal handler may read it. A text too
// long for its room is not kept at all: half of a sequence would garble
// the terminal.
template <std::size_t room> struct fixed_text {
    char bytes[room];
    std::size_t length;
};

template <std::size_t room> void keep(fixed_text<room> &kept, const std::string &text)
{
    kept.length = text.size() < room ? text.size() : 0;
    std::memcpy(kept.bytes, text.data(), kept.length);
}

// The screen's reset, in three parts: the middle one moves the cursor to
// the last line of a screen of i + 1 rows. Resizing the window changes
// which one applies; a screen taller than the table gets its last row.
constexpr int rows_prepared = 1024;
int rows_at_start = 24;
fixed_text<128> reset_before_cursor;
fixed_text<32> cursor_to_last_line[rows_prepared];
fixed_text<256> reset_after_cursor;

// What ends setup: requests from outside, limits, and its own faults.
constexpr int ending_signals[] = {
    SIGHUP,  SIGINT,  SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGVTALRM, SIGPROF,
    SIGXCPU, SIGXFSZ, SIGSEGV, SIGBUS,  SIGFPE,  SIGILL,  SIGABRT, SIGSYS,  SIGTRAP,
};
constexpr int stop_signals[] = {SIGTSTP, SIGTTIN, SIGTTOU};

// A fault is setup's own, not a request meant for the tool.
bool is_fault(int signal)
{
    return signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE || signal == SIGILL ||
           signal == SIGABRT || signal == SIGSYS || signal == SIGTRAP;
}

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
    rows_at_start = std::clamp(rows, 1, rows_prepared);
    keep(reset_before_cursor, reset_before_cursor_text());
    for (int r = 1; r <= rows_prepared; ++r)
        keep(cursor_to_last_line[r - 1], cursor_to_line(r - 1));
    keep(reset_after_cursor, reset_after_cursor_text());
}

void open_redraw_pipe()
{
    if (pipe2(redraw_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        redraw_pipe[0] = redraw_pipe[1] = -1;
}

// The terminal whose foreground counts: the controlling one, or standard
// input where there is none.
void open_terminal()
{
    if (terminal >= 0)
        return;
    terminal = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal < 0)
        terminal = STDIN_FILENO;
}

// From here on, only what a signal handler may call.

void write_all(const char *text, std::size_t length)
{
    while (length > 0) {
        ssize_t written = write(STDOUT_FILENO, text, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        text += written;
        length -= static_cast<std::size_t>(written);
    }
}

template <std::size_t room> void write_text(const fixed_text<room> &text)
{
    write_all(text.bytes, text.length);
}

void set_modes(const termios &modes)
{
    while (tcsetattr(terminal, TCSADRAIN, &modes) != 0 && errno == EINTR) {
    }
}

void set_recorded_modes()
{
    if (modes_recorded)
        set_modes(recorded_modes);
}

// Whether setup may touch the terminal: not while another job has it.
// Without job control (no controlling terminal) there is no other job.
bool in_foreground()
{
    pid_t foreground = tcgetpgrp(terminal);
    return foreground < 0 || foreground == getpgrp();
}

// The rows the terminal has now. TIOCGWINSZ is a bare system call;
// tcgetwinsize, its newer standard name, is async-signal-safe.
int current_rows()
{
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0)
        return std::min(static_cast<int>(size.ws_row), rows_prepared);
    return rows_at_start;
}

// What newtFinished does: the screen first, in the modes it was drawn in,
// then the modes.
void give_screen_back_now()
{
    write_text(reset_before_cursor);
    write_text(cursor_to_last_line[current_rows() - 1]);
    write_text(reset_after_cursor);
    set_recorded_modes();
}

void request_redraw()
{
    if (redraw_pipe[1] < 0)
        return;
    char request = 0;
    while (write(redraw_pipe[1], &request, 1) < 0 && errno == EINTR) {
    }
}

void change_mask(int how, int signal)
{
    sigset_t just_this;
    sigemptyset(&just_this);
    sigaddset(&just_this, signal);
    sigprocmask(how, &just_this, nullptr);
}

void unblock(int signal)
{
    change_mask(SIG_UNBLOCK, signal);
}

void take_default_action(int signal)
{
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    sigaction(signal, &plain, nullptr);
}

[[noreturn]] void end_by(int signal)
{
    take_default_action(signal);
    unblock(signal);
    kill(getpid(), signal);
    _exit(128 + signal);  // only if the default action did not end the process
}

// Passes a signal on to the tool, if one runs. The tool runs in a process
// group of its own, as a shell with job control runs a job, so the signal
// reaches every process of the tool, not only the shell that runs its
// command line, however setup itself was started.
bool signal_tool(int signal)
{
    auto child = static_cast<pid_t>(tool_process);
    if (child <= 0)
        return false;
    kill(-child, signal);
    return true;
}

// Once setup goes on after a stop, the tool does too, and gets the
// terminal back if setup is in the foreground; in the background it stops
// as soon as it touches the terminal, and setup with it.
void continue_tool()
{
    auto child = static_cast<pid_t>(tool_process);
    if (child <= 0)
        return;
    if (tcgetpgrp(terminal) == getpgrp() && tcsetpgrp(terminal, child) == 0)
        terminal_lent = 1;
    kill(-child, SIGCONT);
}

// As sudo does with the command it runs: the tool gets the signal, and
// setup ends only once the tool has. The tool may be gone already. A tool
// that is stopped is continued after the signal, as a shell's kill
// continues a stopped job, or it would never hear it. Setup reaps what the
// tool leaves behind (hold_terminal), so it waits for every process of the
// tool that is still in the tool's group, not only for the shell.
void outlast_tool(int signal)
{
    if (!signal_tool(signal))
        return;
    continue_tool();
    int status = 0;
    while (waitpid(-static_cast<pid_t>(tool_process), &status, 0) > 0 || errno == EINTR) {
    }
}

// The terminal's foreground goes back from the tool to setup's group,
// where setup lent it: not after a stop, when the shell that started
// setup took it. With SIGTTOU blocked: setup is in the background until
// then.
void take_terminal_from_tool()
{
    if (terminal_lent == 0)
        return;
    tcsetpgrp(terminal, getpgrp());
    terminal_lent = 0;
}

// An interrupt or quit typed on the terminal (sent by the kernel, where
// kill sends SI_USER) is meant for the tool in the foreground. Typed while
// the menu waits, both are keys, not signals; typed after a tool has
// ended, before newt has the terminal back in raw mode, they still belong
// to that tool, so the menu passes over them rather than end. A fault
// ends setup at once; it leaves a tool's terminal alone.
void on_ending_signal(int signal, siginfo_t *info, void * /*context*/)
{
    int saved_errno = errno;
    std::sig_atomic_t holder = terminal_holder;
    bool typed = (signal == SIGINT || signal == SIGQUIT) && info->si_code == SI_KERNEL;
    if (typed && holder != nobody) {
        errno = saved_errno;
        return;
    }
    if (holder == tool && !is_fault(signal)) {
        outlast_tool(signal);
        take_terminal_from_tool();
        if (in_foreground())
            set_recorded_modes();
    }
    if (holder == menu && in_foreground())
        give_screen_back_now();
    end_by(signal);
}

void on_stop_signal(int signal, siginfo_t *info, void *context);

void handle(int signal, void (*handler)(int, siginfo_t *, void *))
{
    struct sigaction action {};
    action.sa_sigaction = handler;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    action.sa_mask = handled_signals();
    sigaction(signal, &action, nullptr);
}

// Stops setup as the default action would, with the rest of the given
// process (or, negative, process group); returns once it is continued.
// Sent while blocked, the signal merges with one that waits already (as
// when it was passed on to setup's own process group), so setup stops
// once.
void stop_by(int signal, pid_t target)
{
    take_default_action(signal);
    change_mask(SIG_BLOCK, signal);
    kill(target, signal);
    unblock(signal);
    handle(signal, on_stop_signal);
}

void stop_by(int signal)
{
    stop_by(signal, getpid());
}

// Before stopping, the menu gives the terminal back; once continued in
// the foreground it sets the modes it had and asks the form loop to draw
// the screen anew. Continued in the background (as the shell's bg does),
// it stops again, as touching the terminal would stop it, so that the
// shell can bring it back with fg, which continues it. A stop in an
// orphaned process group does not happen, and no continue comes: the
// screen is then taken again at once. During a tool the tool stops with
// setup: a stop sent to setup alone is passed on as the ending signals
// are, or the tool would go on reading the terminal beside the shell.
// Setup gives the terminal back to its own group before it stops, and
// continues the tool once it is continued itself.
void on_stop_signal(int signal, siginfo_t *info, void * /*context*/)
{
    int saved_errno = errno;
    if (terminal_holder == menu && in_foreground()) {
        termios menu_modes{};
        bool have_modes = tcgetattr(terminal, &menu_modes) == 0;
        give_screen_back_now();
        do {
            continued = 0;
            stop_by(signal);
        } while (continued != 0 && !in_foreground());
        if (in_foreground()) {
            if (have_modes)
                set_modes(menu_modes);
            request_redraw();
        }
    } else if (terminal_holder == tool) {
        if (info->si_code != SI_KERNEL)
            signal_tool(signal);
        take_terminal_from_tool();
        stop_by(signal);
        continue_tool();
    } else {
        stop_by(signal);
    }
    errno = saved_errno;
}

// Whoever stopped setup (SIGSTOP too), the menu's screen is drawn anew on
// continuing, once setup is in the foreground. During a tool, setup in the
// foreground lends the terminal to the tool again: after a SIGSTOP, which
// setup cannot see coming, the shell has given the terminal to setup's
// group, where the tool would read no key, an interrupt neither.
void on_continue(int /*signal*/, siginfo_t * /*info*/, void * /*context*/)
{
    int saved_errno = errno;
    continued = 1;
    if (terminal_holder == menu && in_foreground())
        request_redraw();
    if (terminal_holder == tool && tcgetpgrp(terminal) == getpgrp())
        continue_tool();
    errno = saved_errno;
}

[[noreturn]] void refuse_background()
{
    // TRANSLATORS: "setup" is the name of the program; "the background"
    // is where a shell's job control runs a job started with "&".
    fatal_error("\nERROR - setup is in the background, where it cannot stop.\n");
}

bool ignored_at_start(int signal)
{
    struct sigaction before {};
    return sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN;
}

// A signal ignored when setup started (as nohup, or a shell for a
// background command or without job control, leave them) stays ignored,
// for the tools too.
void handle_signals()
{
    struct sigaction ending {};
    ending.sa_sigaction = on_ending_signal;
    ending.sa_flags = SA_SIGINFO | SA_RESTART;
    ending.sa_mask = handled_signals();
    for (int signal : ending_signals) {
        if (!ignored_at_start(signal))
            sigaction(signal, &ending, nullptr);
    }
    for (int signal : stop_signals) {
        if (!ignored_at_start(signal))
            handle(signal, on_stop_signal);
    }
    handle(SIGCONT, on_continue);
}

}  // namespace

sigset_t handled_signals()
{
    sigset_t signals;
    sigemptyset(&signals);
    for (int signal : ending_signals)
        sigaddset(&signals, signal);
    for (int signal : stop_signals)
        sigaddset(&signals, signal);
    return signals;
}

std::string screen_reset_text(int rows)
{
    return reset_before_cursor_text() + cursor_to_line(rows - 1) + reset_after_cursor_text();
}

void hold_terminal()
{
    open_terminal();
    modes_recorded = tcgetattr(terminal, &recorded_modes) == 0;

    SLtt_get_screen_size();
    prepare_screen_reset(SLtt_Screen_Rows);
    open_redraw_pipe();
    // A tool's processes whose shell has ended become setup's children,
    // not init's, so that setup can wait for them.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    std::atexit(give_terminal_back);
    handle_signals();
    terminal_holder = menu;
}

// As the terminal stops a job in the background that sets its modes, with
// the whole job. The modes are recorded only in the foreground: in the
// background they are the shell's, set for reading its command line. A
// job whose stop is ignored or cannot stop (a process group that no shell
// controls any more) comes back at once, not continued.
//
// Without a controlling terminal, in a session of its own as setsid starts
// it, no stop can come, and the terminal may be another session's, whose
// shell reads it too. Setup then makes the terminal its controlling
// terminal, as the first process of a login does, where it leads its
// session and the terminal is no other session's; otherwise it is in the
// background for good.
void wait_for_foreground()
{
    open_terminal();
    if (terminal == STDIN_FILENO && ioctl(STDIN_FILENO, TIOCSCTTY, 0) != 0)
        refuse_background();
    if (in_foreground())
        return;
    handle(SIGCONT, on_continue);
    while (!in_foreground()) {
        continued = 0;
        kill(-getpgrp(), SIGTTOU);
        if (continued == 0 && !in_foreground())
            refuse_background();
    }
}

int terminal_to_lend()
{
    open_terminal();
    return tcgetpgrp(terminal) == getpgrp() ? terminal : -1;
}

// A stop typed on the terminal reaches the tool's group alone: setup's own
// job stops by the same signal, as it would have, were the tool in it,
// unless setup ignores that signal. Called with handled_signals blocked.
void stop_with_tool(int signal)
{
    if (signal == SIGSTOP) {
        take_terminal_from_tool();
        kill(-getpgrp(), SIGSTOP);
    } else if (!ignored_at_start(signal)) {
        take_terminal_from_tool();
        stop_by(signal, -getpgrp());
    }
    continue_tool();
}

void lend_terminal_to_tool(pid_t child, bool foreground)
{
    tool_process = child;
    terminal_lent = foreground ? 1 : 0;
    terminal_holder = tool;
}

// The tool's process is forgotten first: a continue that comes meanwhile
// must not lend the terminal to what the tool left in its group.
void take_terminal_back()
{
    tool_process = 0;
    take_terminal_from_tool();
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

bool terminal_in_foreground()
{
    return in_foreground();
}

int redraw_request_descriptor()
{
    return redraw_pipe[0];
}

bool take_redraw_requests()
{
    if (redraw_pipe[0] < 0)
        return false;
    bool any = false;
    char requests[64];
    ssize_t got = 0;
    while ((got = read(redraw_pipe[0], requests, sizeof requests)) > 0 ||
           (got < 0 && errno == EINTR))
        any = any || got > 0;
    return any;
}
