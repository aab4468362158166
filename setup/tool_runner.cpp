// Starts the shell for a tool as system() does, but tells a shell that
// could not be started from one that ran and failed: glibc's system()
// reports both as a status of 127.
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

// The shell's attributes: it starts with the given mask.
class spawn_attributes {
public:
    explicit spawn_attributes(const sigset_t &mask) noexcept
        : ready_(posix_spawnattr_init(&attributes_) == 0)
    {
        if (!ready_)
            return;
        posix_spawnattr_setsigmask(&attributes_, &mask);
        posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK);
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

sigset_t only(int signal)
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, signal);
    return signals;
}

// Waits for the shell, then reaps what the tool left behind that has ended
// already: setup is their parent once the shell has ended.
void wait_for(pid_t child)
{
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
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
        if (attributes.get() == nullptr)
            return ENOMEM;
        int error = posix_spawn(&child, "/bin/sh", nullptr, attributes.get(), arguments, environ);
        if (error != 0)
            return error;
        lend_terminal_to_tool(child);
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
