// The shell that runs a tool: started or not, waited for, and what it
// starts with.
#include <cerrno>
#include <csignal>
#include <cstdio>

#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "temporary_directory.h"
#include "tool_runner.h"

namespace {

std::string read_file(const std::string &path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The hexadecimal signal set of a /proc/PID/status line, e.g. "SigBlk".
unsigned long long signal_set(const std::string &status, const std::string &field)
{
    std::size_t start = status.find(field + ":");
    if (start == std::string::npos)
        return ~0ULL;
    return std::stoull(status.substr(start + field.size() + 1), nullptr, 16);
}

bool in_set(unsigned long long set, int signal)
{
    return ((set >> (signal - 1)) & 1) != 0;
}

void on_signal(int /*signal*/) {}

// glibc's system() gives the status 127 both for a shell that could not
// be started and for one that ran and ended so.
TEST(RunToolCommand, AShellThatRanIsStartedWhateverItsStatus)
{
    temporary_directory scratch;
    const std::string last = scratch / "last";
    const std::string commands[] = {
        "true", "exit 1", "exit 126", "exit 127", "/nonexistent/program", "kill -KILL $$",
    };
    for (const std::string &command : commands) {
        std::remove(last.c_str());
        std::string line = "echo started > " + last;
        line += "; ";
        line += command;
        EXPECT_EQ(run_tool_command(line), 0) << command;
        EXPECT_EQ(read_file(last), "started\n") << command;
    }
}

// Once it returns, the shell is gone, not even left unreaped.
TEST(RunToolCommand, WaitsUntilTheToolHasEnded)
{
    temporary_directory scratch;
    const std::string pid_file = scratch / "pid";
    EXPECT_EQ(run_tool_command("echo $$ > " + pid_file), 0);
    pid_t shell = std::stoi(read_file(pid_file));
    EXPECT_EQ(kill(shell, 0), -1);
    EXPECT_EQ(errno, ESRCH);
}

// As under system(): the tool gets the caller's mask, without the child
// signal that the runner blocks while it waits, and the default action of
// interrupt and quit where the caller handles them; the caller gets its
// mask back.
TEST(RunToolCommand, StartsTheToolWithTheCallersMaskAndDefaultActions)
{
    struct sigaction handler {};
    handler.sa_handler = on_signal;
    struct sigaction interrupt_before {};
    struct sigaction quit_before {};
    sigaction(SIGINT, &handler, &interrupt_before);
    sigaction(SIGQUIT, &handler, &quit_before);
    sigset_t user_signal;
    sigemptyset(&user_signal);
    sigaddset(&user_signal, SIGUSR1);
    sigset_t mask_before;
    sigprocmask(SIG_BLOCK, &user_signal, &mask_before);

    temporary_directory scratch;
    const std::string report = scratch / "status";
    EXPECT_EQ(run_tool_command("exec cat /proc/self/status > " + report), 0);
    sigset_t mask_after;
    sigprocmask(SIG_SETMASK, &mask_before, &mask_after);
    sigaction(SIGINT, &interrupt_before, nullptr);
    sigaction(SIGQUIT, &quit_before, nullptr);

    std::string status = read_file(report);
    unsigned long long blocked = signal_set(status, "SigBlk");
    unsigned long long ignored = signal_set(status, "SigIgn");
    unsigned long long caught = signal_set(status, "SigCgt");
    EXPECT_TRUE(in_set(blocked, SIGUSR1)) << status;
    EXPECT_FALSE(in_set(blocked, SIGCHLD)) << status;
    for (int signal : {SIGINT, SIGQUIT}) {
        EXPECT_FALSE(in_set(ignored, signal)) << status;
        EXPECT_FALSE(in_set(caught, signal)) << status;
    }
    EXPECT_TRUE(sigismember(&mask_after, SIGUSR1));
    EXPECT_FALSE(sigismember(&mask_after, SIGCHLD));
}

}  // namespace
