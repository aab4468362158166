// Records the program name from argv[0], dropping a libtool wrapper's directory and "lt-".
#include "program_name.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Set once, before the options are parsed; the fallback only shows in tests
// that use the library without recording a name.
const char *recorded_name = "vembrel";

constexpr char null_argv0_message[] = "A NULL argv[0] was passed through an exec system call.\n";
constexpr char libtool_directory[] = "/.libs/";
constexpr std::size_t libtool_directory_length = sizeof libtool_directory - 1;
constexpr char libtool_prefix[] = "lt-";
constexpr std::size_t libtool_prefix_length = sizeof libtool_prefix - 1;

}  // namespace

void record_program_name(char *argv0)
{
    if (argv0 == nullptr) {
        std::fputs(null_argv0_message, stderr);
        std::abort();
    }

    char *name = argv0;
    char *slash = std::strrchr(argv0, '/');
    char *base = slash != nullptr ? slash + 1 : argv0;
    if (static_cast<std::size_t>(base - argv0) >= libtool_directory_length &&
        std::strncmp(base - libtool_directory_length, libtool_directory,
                     libtool_directory_length) == 0) {
        name = base;
        if (std::strncmp(base, libtool_prefix, libtool_prefix_length) == 0) {
            name = base + libtool_prefix_length;
            program_invocation_short_name = name;
        }
    }

    recorded_name = name;
    program_invocation_name = name;
}

const char *program_name()
{
    return recorded_name;
}
