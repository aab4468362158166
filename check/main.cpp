// quarvel-check: reports what setup makes of tool description files, line
// by line, with neither root nor a terminal.
#include <getopt.h>
#include <libintl.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "check_report.h"
#include "check_text.h"
#include "message_catalogue.h"
#include "message_locale.h"
#include "tool_catalogue.h"

#ifndef QUARVEL_VERSION
#error "the build sets QUARVEL_VERSION"
#endif

namespace {

constexpr char program_name[] = "quarvel-check";
// Beyond the statuses of the report: 0 clean, 1 a fault found.
constexpr int usage_status = 2;

constexpr char short_options[] = "hV";
enum { locale_option = 256 };
constexpr option long_options[] = {
    {"locale", required_argument, nullptr, locale_option},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};

// Closes standard output and gives status back, or the usage status when
// the output could not be written: a report cut short is no report.
int close_output(int status)
{
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0 || std::fclose(stdout) != 0) {
        print_translated(stderr, "%s: write error: %s\n", program_name, std::strerror(errno));
        return usage_status;
    }
    return status;
}

[[noreturn]] void print_help()
{
    print_translated(stdout,
                     "Usage: %s [--locale=NAME] [FILE|DIRECTORY...]\n"
                     "\n"
                     "Report what setup makes of tool description files: what becomes of every\n"
                     "line and why, which files are passed over, where setup will surprise, and\n"
                     "the menu that results. Without FILE or DIRECTORY, %s and then %s\n"
                     "are checked.\n"
                     "\n"
                     "      --locale=NAME  translate and sort in the locale NAME, as setup\n"
                     "                     does there (by default, the locale of the\n"
                     "                     environment)\n"
                     "  -h, --help         display this help and exit\n"
                     "  -V, --version      display version information and exit\n"
                     "\n"
                     "Exit status: 0 when every line is accepted or names no tool, 1 when a\n"
                     "line is ignored or a file passed over for what it is, 2 on bad usage.\n",
                     program_name, drop_in_directories[0], drop_in_directories[1]);
    std::exit(close_output(0));
}

[[noreturn]] void print_version()
{
    print_translated(stdout, "%s (quarvel) %s\n", program_name, QUARVEL_VERSION);
    std::exit(close_output(0));
}

[[noreturn]] void usage_error()
{
    print_translated(stderr, "Try '%s --help' for more information.\n", program_name);
    std::exit(usage_status);
}

// The locale named on the command line, in place of the environment's:
// as if setup ran with LC_ALL set to it, and without LANGUAGE.
void use_locale(const char *name)
{
    if (std::setlocale(LC_ALL, name) == nullptr) {
        print_translated(stderr, "%s: the locale \"%s\" is not available\n", program_name, name);
        usage_error();
    }
    unsetenv("LANGUAGE");
}

}  // namespace

int main(int argc, char **argv)
{
    // The locale as setup takes it from the environment, console rule
    // included.
    select_message_locale();
    bind_trusted_text_domain(check_text_domain, "/usr/share/locale");
    textdomain(check_text_domain);

    const char *locale_name = nullptr;
    int option;
    while ((option = getopt_long(argc, argv, short_options, long_options, nullptr)) != -1) {
        switch (option) {
        case locale_option:
            locale_name = optarg;
            break;
        case 'h':
            print_help();
        case 'V':
            print_version();
        default:
            usage_error();
        }
    }
    if (locale_name != nullptr) {
        use_locale(locale_name);
        bind_trusted_text_domain(check_text_domain, "/usr/share/locale");
    }

    try {
        std::vector<std::string> paths(argv + optind, argv + argc);
        return close_output(check_description_files(paths, stdout));
    } catch (const std::bad_alloc &) {
        // The report so far is written; what is missing is said plainly.
        std::fflush(stdout);
        print_translated(stderr, "%s: out of memory: the report is cut short\n", program_name);
        return usage_status;
    }
}
