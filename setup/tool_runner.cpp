// Starts the shell for a tool as system() does, but tells a shell that
// could not be started from one that ran and failed: glibc's system()
// reports both as a status of 127. Unlike system(), it runs the shell as a
// shell with job control runs a job, in a process group of its own that
// it makes the terminal's foreground, so that a signal setup passes on
// reaches the whole tool however setup itself was started.
#include "tool_runner.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "terminal_modes.h"

namespace {

// Blocks signals for as long as it lives; gives the mask back as it was.
class blocked_signals {
public:
    explicit blocked_signals(const sigset_t &signals) noexcept
    {
        sigprocmask(SIG_BLOCK, &signals, &before_);
    }
    ~blocked_signals() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
    blocked_signals(const blocked_signals &) = delete;
    blocked_signals &operator=(const blocked_signals &) = delete;

    const sigset_t &before() const { return before_; }

private:
    sigset_t before_{};
};

// The shell's attributes: it starts with the given mask, leading a
// process group of its own.
class spawn_attributes {
public:
    explicit spawn_attributes(const sigset_t &mask) noexcept
        : ready_(posix_spawnattr_init(&attributes_) == 0)
    {
        if (!ready_)
            return;
        posix_spawnattr_setsigmask(&attributes_, &mask);
        posix_spawnattr_setpgroup(&attributes_, 0);
        posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
    }
    ~spawn_attributes()
    {
        if (ready_)
            posix_spawnattr_destroy(&attributes_);
    }
    spawn_attributes(const spawn_attributes &) = delete;
    spawn_attributes &operator=(const spawn_attributes &) = delete;

    // Null where they could not be made.
    const posix_spawnattr_t *get() const { return ready_ ? &attributes_ : nullptr; }

private:
    posix_spawnattr_t attributes_{};
    bool ready_;
};

// What the shell does before it runs: makes its group the terminal's
// foreground, where setup's group has it. The child does it itself,
// before exec, with every signal blocked, so that the tool never runs in
// the background of its own terminal; posix_spawn returns only after it.
class spawn_actions {
public:
    explicit spawn_actions(int terminal) noexcept
        : made_(posix_spawn_file_actions_init(&actions_) == 0), ready_(made_)
    {
        if (ready_ && terminal >= 0)
            ready_ = posix_spawn_file_actions_addtcsetpgrp_np(&actions_, terminal) == 0;
    }
    ~spawn_actions()
    {
        if (made_)
            posix_spawn_file_actions_destroy(&actions_);
    }
    spawn_actions(const spawn_actions &) = delete;
    spawn_actions &operator=(const spawn_actions &) = delete;

    // Null where they could not be made.
    const posix_spawn_file_actions_t *get() const { return ready_ ? &actions_ : nullptr; }

private:
    posix_spawn_file_actions_t actions_{};
    bool made_;
    bool ready_;
};

sigset_t only(int signal)
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, signal);
    return signals;
}

// Waits for the shell, then reaps what the tool left behind that has ended
// already: setup is their parent once the shell has ended. Where the
// shell stops (a stop typed on the terminal reaches the tool's group
// alone), setup stops with it.
void wait_for(pid_t child)
{
    int status = 0;
    for (;;) {
        pid_t waited = waitpid(child, &status, WUNTRACED);
        if (waited < 0 && errno == EINTR)
            continue;
        if (waited < 0 || !WIFSTOPPED(status))
            break;
        blocked_signals stopping(handled_signals());
        stop_with_tool(WSTOPSIG(status));
    }
    while (waitpid(-1, &status, WNOHANG) > 0) {
    }
}

// Starts the shell and waits for it, with the child signal blocked
// throughout. The terminal changes hands with every signal that setup
// handles blocked, so that a handler finds the tool's process whenever the
// tool holds the terminal.
int spawn_and_wait(char *const arguments[], const sigset_t &menu_mask)
{
    pid_t child = 0;
    {
        blocked_signals handing_over(handled_signals());
        spawn_attributes attributes(menu_mask);
        int terminal = terminal_to_lend();
        spawn_actions actions(terminal);
        if (attributes.get() == nullptr || actions.get() == nullptr)
            return ENOMEM;
        int error =
            posix_spawn(&child, "/bin/sh", actions.get(), attributes.get(), arguments, environ);
        if (error != 0) {
            // The child may have made its group the foreground before the
            // shell failed to run: the terminal is the menu's again.
            if (terminal >= 0)
                tcsetpgrp(terminal, getpgrp());
            return error;
        }
        lend_terminal_to_tool(child, terminal >= 0);
    }
    wait_for(child);
    blocked_signals handing_back(handled_signals());
    take_terminal_back();
    return 0;
}

}  // namespace

int run_tool_command(const std::string &command)
{
    restore_terminal_modes();

    // As system() does: the child's end is not reported to any SIGCHLD
    // handler while the menu waits for it, and the shell starts with the
    // mask the menu had. The shell gets the default action of every signal
    // the menu handles, as exec gives it; a signal ignored when setup
    // started stays ignored. Interrupt and quit typed meanwhile reach the
    // tool; the menu's handler passes over them (terminal_modes.cpp).
    // The arguments are made first: nothing that can throw runs while the
    // mask is changed.
    std::string line = command;
    int error = 0;
    {
        char shell[] = "sh";
        char option[] = "-c";
        char *arguments[] = {shell, option, line.data(), nullptr};
        blocked_signals child_ends(only(SIGCHLD));
        error = spawn_and_wait(arguments, child_ends.before());
    }
    // newtResume keeps the modes it finds to give them back at the end, so
    // it must find the recorded ones, not what the tool left behind.
    restore_terminal_modes();
    return error;
}
