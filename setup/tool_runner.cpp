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

void wait_for(pid_t child)
{
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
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
    sigset_t child_ends;
    sigemptyset(&child_ends);
    sigaddset(&child_ends, SIGCHLD);
    sigset_t menu_mask;
    sigprocmask(SIG_BLOCK, &child_ends, &menu_mask);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setsigmask(&attributes, &menu_mask);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);

    std::string shell = "sh";
    std::string option = "-c";
    std::string line = command;
    char *arguments[] = {shell.data(), option.data(), line.data(), nullptr};
    lend_terminal_to_tool();
    pid_t child = 0;
    int error = posix_spawn(&child, "/bin/sh", nullptr, &attributes, arguments, environ);
    if (error == 0)
        wait_for(child);
    take_terminal_back();

    posix_spawnattr_destroy(&attributes);
    sigprocmask(SIG_SETMASK, &menu_mask, nullptr);
    // newtResume keeps the modes it finds to give them back at the end, so
    // it must find the recorded ones, not what the tool left behind.
    restore_terminal_modes();
    return error;
}
