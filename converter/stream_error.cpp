/*
 * Prints the failure from the number passed in, not from errno, then exits with status 1.
 */
#include "stream_error.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "program_name.h"

void exit_on_stream_error(const char *action, int error_number)
{
  std::fprintf(stderr, "%s: %s error: %s\n", program_name(), action,
               std::strerror(error_number));
  std::exit(1);
}
