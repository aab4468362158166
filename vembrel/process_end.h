// How vembrel ends once it has written standard output: closed and checked first.
#pragma once

// Closes standard output and ends the process with status, or, if the close
// fails, with a write error and status 1. A file system may report a lost
// write only at the close, as network file systems do.
[[noreturn]] void close_output_and_exit(int status);
