// Closes standard output at the end, so that a write lost at the close is reported.
#include "process_end.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "stream_error.h"

void close_output_and_exit(int status)
{
    // EBADF means that there was no standard output: then nothing was
    // written to it, since a write would have failed first, and nothing is
    // lost.
    if (close(STDOUT_FILENO) != 0 && errno != EBADF)
        exit_on_stream_error("write", errno);
    std::exit(status);
}
