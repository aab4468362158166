// Reports a failed read or write of vembrel, or another problem of its streams, on standard error.
#include "stream_error.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "program_name.h"

void report_stream_error(const char *action, int error_number)
{
    std::fprintf(stderr, "%s: %s error: %s\n", program_name(), action, std::strerror(error_number));
}

void exit_on_stream_error(const char *action, int error_number)
{
    report_stream_error(action, error_number);
    std::exit(1);
}

void exit_on_stream_problem(const char *problem)
{
    std::fprintf(stderr, "%s: %s\n", program_name(), problem);
    std::exit(1);
}
