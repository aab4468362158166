// Parses vembrel's options and prints its usage text, usage hint and version line.
#include "command_line.h"

#include <getopt.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "descriptor_io.h"
#include "process_end.h"
#include "program_name.h"
#include "stream_error.h"

#ifndef VEMBREL_BUG_REPORT_ADDRESS
#error "the build sets VEMBREL_BUG_REPORT_ADDRESS"
#endif
#ifndef VEMBREL_VERSION
#error "the build sets VEMBREL_VERSION"
#endif

namespace {

constexpr char usage_text[] = "Usage: %s [OPTIONS] SYMBOL-NAME\n"
                              "\n"
                              "Convert a binary file to a C header.\n"
                              "\n"
                              "  -h, --help                display this message and exit\n"
                              "  -V, --version             print version information and exit\n"
                              "\n"
                              "Report bugs to <%s>.\n";
constexpr char usage_hint[] = "Try ``%s --help'' for more information.\n";
constexpr char version_line[] = "%s (%s) %s\n";
constexpr char package_name[] = "ZUNTAR";
constexpr char package_version[] = VEMBREL_VERSION;
constexpr char bug_report_address[] = VEMBREL_BUG_REPORT_ADDRESS;

// Only h and V do anything. s, n and v, and m and r with their argument,
// are known to the parser so that they are refused quietly: each ends with
// the usage hint alone, where a letter the parser does not know gets its
// "invalid option" line first.
constexpr char short_options[] = "snm:r:hVv";
constexpr option long_options[] = {
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};

// Writes text of length bytes, as asprintf made it, to standard output and
// ends the process with status 0; a failed asprintf or write ends it with a
// write error instead.
[[noreturn]] void print_and_exit(char *text, int length)
{
    if (length < 0)
        exit_on_stream_error("write", errno);
    int error_number = write_all(STDOUT_FILENO, text, static_cast<std::size_t>(length));
    std::free(text);
    if (error_number != 0)
        exit_on_stream_error("write", error_number);
    close_output_and_exit(0);
}

[[noreturn]] void print_version_and_exit()
{
    char *text = nullptr;
    int length = asprintf(&text, version_line, program_name(), package_name, package_version);
    print_and_exit(text, length);
}

}  // namespace

void print_usage_and_exit(int status)
{
    if (status == 0) {
        char *text = nullptr;
        int length = asprintf(&text, usage_text, program_name(), bug_report_address);
        print_and_exit(text, length);
    }
    std::fprintf(stderr, usage_hint, program_name());
    std::exit(status);
}

char *parse_command_line(int argc, char **argv)
{
    int option;
    while ((option = getopt_long(argc, argv, short_options, long_options, nullptr)) != -1) {
        // Every action ends the process, so only the first option is acted on.
        switch (option) {
        case 'h':
            print_usage_and_exit(0);
        case 'V':
            print_version_and_exit();
        default:
            // s, n, v, m and r, and '?' after the parser's own diagnostic.
            print_usage_and_exit(1);
        }
    }

    // No operand, or more than one.
    if (argc - optind != 1)
        print_usage_and_exit(1);
    return argv[optind];
}
