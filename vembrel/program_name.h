// The program name of vembrel, as its usage text, hint, version line and messages print it.
#pragma once

// Records the program name from argv[0] and stores it also in the system
// library's program_invocation_name (and, for a libtool "lt-" name, in
// program_invocation_short_name). The recorded name points into argv[0].
// A null argv[0] writes its message to standard error and aborts.
void record_program_name(char *argv0);

// The name recorded by record_program_name.
const char *program_name();
