// quarvel-check: reports what setup makes of tool description files, line
// by line, with neither root nor a terminal.
#include <getopt.h>
#include <libintl.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "check_paths.h"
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
enum { locale_option = 256, root_option, strict_option, with_installed_option, verbose_option };
constexpr option long_options[] = {
    {"locale", required_argument, nullptr, locale_option},
    {"root", required_argument, nullptr, root_option},
    {"strict", no_argument, nullptr, strict_option},
    {"with-installed", no_argument, nullptr, with_installed_option},
    {"verbose", no_argument, nullptr, verbose_option},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};

// Closes standard output and gives status back, or the usage status when
// the output could not be written: a report cut short is no report.
int close_output(int status)
{
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0 || std::fclose(stdout) != 0) {
        print_translated(stderr, "%s: write error: %s\n", program_name, system_message(errno));
        return usage_status;
    }
    return status;
}

[[noreturn]] void print_help()
{
    print_translated(stdout,
                     "Usage: %s [OPTION...] [FILE|DIRECTORY...]\n"
                     "\n"
                     "Report what setup makes of tool description files: what becomes of every\n"
                     "line and why, which files are passed over, where setup will surprise, and\n"
                     "the menu that results. Without FILE or DIRECTORY, the drop-in directories\n"
                     "%s and then %s are checked.\n"
                     "\n"
                     "      --locale=NAME   translate and sort in the locale NAME, as setup does\n"
                     "                      there (by default, the locale of the environment)\n"
                     "      --locale=LL,... look the names up in the catalogues of each language\n"
                     "                      LL, no locale needed; \"all\" for every language\n"
                     "                      that a domain checked has a catalogue for\n"
                     "      --root=DIR      check a staged tree: files and directories under DIR,\n"
                     "                      commands and catalogues under DIR, then the system\n"
                     "      --strict        count every warning as a fault\n"
                     "      --with-installed  read the drop-in directories too, for the menu and\n"
                     "                      for names that clash with those of the files named\n"
                     "      --verbose       also report lines that name no tool (comments)\n"
                     "  -h, --help          display this help and exit\n"
                     "  -V, --version       display version information and exit\n"
                     "\n"
                     "Exit status: 0 when every line is accepted or names no tool; 1 when a line\n"
                     "is ignored, a file passed over for what it is, a directory named is\n"
                     "missing, or (with --strict) anything is warned about; 2 on bad usage, lack\n"
                     "of memory or a failed write.\n",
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
bool use_locale(const char *name)
{
    if (std::setlocale(LC_ALL, name) == nullptr)
        return false;
    unsetenv("LANGUAGE");
    return true;
}

void refuse_locale(const char *name)
{
    print_translated(stderr, "%s: the locale \"%s\" is not available\n", program_name, name);
    usage_error();
}

// --locale=LL,LL... or "all": languages whose catalogues are read directly.
// A single name is a locale when one of that name exists; one with a
// codeset that does not is refused as a mistyped locale.
void take_locale_option(const std::string &value, check_options &options)
{
    // Empty: the environment exactly as setup sees it, LANGUAGE included,
    // which start-up took already.
    if (value.empty())
        return;
    bool is_list = value == "all" || value.find(',') != std::string::npos;
    if (!is_list && use_locale(value.c_str())) {
        bind_trusted_text_domain(check_text_domain, "/usr/share/locale");
        return;
    }
    if (!is_list && value.find('.') != std::string::npos)
        refuse_locale(value.c_str());
    std::size_t start = 0;
    while (start <= value.size()) {
        std::size_t comma = std::min(value.find(',', start), value.size());
        std::string name = value.substr(start, comma - start);
        if (name == "all")
            options.every_language = true;
        else if (name.empty() || name.find('/') != std::string::npos)
            refuse_locale(value.c_str());
        else
            options.languages.push_back(name);
        start = comma + 1;
    }
}

// --root=DIR: a tree that is missing or no directory checks nothing, and
// would pass; one that root reaches through another user's link is that
// user's choice of any directory.
void take_root_option(const char *path, check_options &options)
{
    directory_judgement opened = open_staged_tree(path, options.tree);
    if (is_trusted(opened))
        return;
    if (opened.verdict == directory_verdict::cannot_open)
        print_translated(stderr, "%s: the staged tree %s cannot be read: %s\n", program_name, path,
                         system_message(opened.error));
    else
        print_translated(stderr,
                         // TRANSLATORS: the tree as named, the link, and its owner's user ID.
                         "%s: the staged tree %s is reached through %s, a link that user ID %u "
                         "owns\n",
                         program_name, path, opened.failed_path.c_str(), opened.owner);
    std::exit(usage_status);
}

}  // namespace

int main(int argc, char **argv)
{
    // The locale as setup takes it from the environment, console rule
    // included.
    select_message_locale();
    bind_trusted_text_domain(check_text_domain, "/usr/share/locale");
    textdomain(check_text_domain);

    // The option parser names the program by argv[0]: every message
    // names it one way, however it was called.
    if (argc > 0)
        argv[0] = const_cast<char *>(program_name);

    const char *locale_name = nullptr;
    const char *root = nullptr;
    check_options options;
    int option;
    while ((option = getopt_long(argc, argv, short_options, long_options, nullptr)) != -1) {
        switch (option) {
        case locale_option:
            locale_name = optarg;
            break;
        case root_option:
            root = optarg;
            break;
        case strict_option:
            options.strict = true;
            break;
        case with_installed_option:
            options.with_installed = true;
            break;
        case verbose_option:
            options.verbose = true;
            break;
        case 'h':
            print_help();
        case 'V':
            print_version();
        default:
            usage_error();
        }
    }
    if (locale_name != nullptr)
        take_locale_option(locale_name, options);
    if (root != nullptr)
        take_root_option(root, options);

    try {
        std::vector<std::string> paths(argv + optind, argv + argc);
        return close_output(check_description_files(paths, options, stdout));
    } catch (const std::bad_alloc &) {
        // The report so far is written; what is missing is said plainly.
        std::fflush(stdout);
        print_translated(stderr, "%s: out of memory: the report is cut short\n", program_name);
        return usage_status;
    }
}
