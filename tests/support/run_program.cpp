// Runs programs for the tests, feeding and capturing their standard streams.
#include "run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <system_error>

namespace {

[[noreturn]] void fail(const char *what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

// Builds the null-terminated array that execve takes. The pointers refer into texts, so texts must
// outlive the result and stay unchanged; the const_cast only meets the signature of execve.
std::vector<char *> pointers_to(const std::vector<std::string> &texts)
{
    std::vector<char *> pointers;
    for (const std::string &text : texts)
        pointers.push_back(const_cast<char *>(text.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

// The options of the sanitizer runtimes reach a sanitized program in any
// environment; they change nothing else.
std::vector<std::string> with_sanitizer_options(std::vector<std::string> environment)
{
    // Only variables that are set here are added, after the entries of the test.
    for (const char *name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
        if (const char *value = std::getenv(name))
            environment.push_back(std::string(name) + "=" + value);
    return environment;
}

struct pipe_ends {
    int read_end;
    int write_end;
};

// Both ends close on exec, so a program keeps only the copies that dup2 puts on 0 to 2. Otherwise
// it would hold the write end of its own input and never see that input end.
pipe_ends make_pipe()
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        fail("pipe2");
    return {ends[0], ends[1]};
}

}  // namespace

pid_t start_program(const std::string &path, const std::vector<std::string> &argv,
                    const std::vector<std::string> *environment, int input_fd, int output_fd,
                    int error_fd)
{
    // Everything that allocates memory is done before the fork; the child then makes only plain
    // system calls until execve.
    std::vector<char *> arguments = pointers_to(argv);
    std::vector<std::string> passed =
        environment != nullptr ? with_sanitizer_options(*environment) : std::vector<std::string>{};
    std::vector<char *> variables = pointers_to(passed);

    pid_t pid = fork();
    if (pid < 0)
        fail("fork");
    if (pid == 0) {
        // Moved out of the way first, so that no stream overwrites another.
        int streams[3] = {input_fd, output_fd, error_fd};
        // The copies get numbers from 3 up. With input_fd 1 and output_fd 0, a direct dup2 onto 0
        // would destroy the output before it was moved. The copies close on exec, while those that
        // dup2 makes stay open.
        for (int &fd : streams)
            fd = fcntl(fd, F_DUPFD_CLOEXEC, 3);
        // A failed duplicate above is -1 and ends the child here with status 126.
        for (int target = 0; target < 3; ++target)
            if (streams[target] < 0 || dup2(streams[target], target) < 0)
                _exit(126);
        // An ignored signal stays ignored across execve, and run_program ignores SIGPIPE, so the
        // default is restored for the program.
        signal(SIGPIPE, SIG_DFL);
        execve(path.c_str(), arguments.data(), environment != nullptr ? variables.data() : environ);
        // Reached only when execve fails. _exit skips the exit handlers and the stream buffers
        // copied from the test process, which would otherwise run or be flushed twice.
        _exit(127);
    }
    return pid;
}

int wait_for_program(pid_t pid, rusage *usage)
{
    int status;
    while (wait4(pid, &status, 0, usage) < 0)
        if (errno != EINTR)
            fail("waitpid");
    // Without WUNTRACED the wait reports only processes that have ended, so one that did not exit
    // was killed by a signal: SIGKILL, 9, gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

program_outcome run_program(const program_run &run)
{
    // A program that stops reading early must not end the test.
    signal(SIGPIPE, SIG_IGN);

    pipe_ends input{-1, -1};
    if (run.input_fd < 0)
        input = make_pipe();
    pipe_ends output{-1, -1};
    if (run.output_fd < 0)
        output = make_pipe();
    pipe_ends errors = make_pipe();

    pid_t pid =
        start_program(run.path, run.argv, run.environment ? &*run.environment : nullptr,
                      run.input_fd < 0 ? input.read_end : run.input_fd,
                      run.output_fd < 0 ? output.write_end : run.output_fd, errors.write_end);
    // The child has its own copies. If the test kept a write end open, reading that pipe would
    // never reach its end. Descriptors that the caller supplied are not in this list and stay
    // open.
    for (int fd : {input.read_end, output.write_end, errors.write_end})
        if (fd >= 0)
            close(fd);

    program_outcome outcome{"", "", 0};
    std::size_t written = 0;
    if (input.write_end >= 0) {
        // A blocking write of a long input could wait for a program that is itself waiting for its
        // full output pipe to be emptied; neither would go on.
        fcntl(input.write_end, F_SETFL, O_NONBLOCK);
        if (run.input.empty()) {
            close(input.write_end);
            input.write_end = -1;
        }
    }
    // Standard input, standard output, standard error.
    pollfd streams[3] = {
        {input.write_end, POLLOUT, 0}, {output.read_end, POLLIN, 0}, {errors.read_end, POLLIN, 0}};
    std::string *captured[3] = {nullptr, &outcome.output, &outcome.errors};
    // poll passes over negative descriptors and sets their revents to 0, so -1 marks both a
    // finished stream and one that is not captured. The loop ends when all three are -1.
    while (streams[0].fd >= 0 || streams[1].fd >= 0 || streams[2].fd >= 0) {
        if (poll(streams, 3, -1) < 0) {
            if (errno == EINTR)
                continue;
            fail("poll");
        }
        // Any event counts, not only POLLOUT: a closed reader shows as POLLERR, and the write then
        // fails and closes the stream.
        if (streams[0].revents != 0) {
            ssize_t count =
                write(streams[0].fd, run.input.data() + written, run.input.size() - written);
            if (count > 0)
                written += static_cast<std::size_t>(count);
            // A full pipe (EAGAIN) is tried again after the next poll. Any other error, such as
            // EPIPE from a program that stopped reading, drops the rest of the input.
            if ((count < 0 && errno != EAGAIN) || written == run.input.size()) {
                close(streams[0].fd);
                streams[0].fd = -1;
            }
        }
        for (int stream = 1; stream < 3; ++stream) {
            if (streams[stream].revents == 0)
                continue;
            char buffer[65536];
            ssize_t count = read(streams[stream].fd, buffer, sizeof buffer);
            if (count > 0) {
                captured[stream]->append(buffer, static_cast<std::size_t>(count));
            } else if (count == 0 || errno != EINTR) {
                // A count of 0 comes only when every holder of the write end has closed it,
                // including processes that the program started.
                close(streams[stream].fd);
                streams[stream].fd = -1;
            }
        }
    }
    // Waiting comes after the pipes are drained, since a program blocked on a full pipe would
    // never exit.
    outcome.status = wait_for_program(pid);
    return outcome;
}
