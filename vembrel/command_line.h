// The command line of vembrel: its options, usage text, usage hint and version line.
#pragma once

// Prints the usage text on standard output (status 0) or the usage hint on
// standard error (any other status) and ends the process with that status.
// A failed write of the usage text, or a failed close of standard output
// after it, ends the process with status 1 instead.
[[noreturn]] void print_usage_and_exit(int status);

// Parses the options with getopt_long and applies the operand rule. Acts on
// the first option alone, which always ends the process (help, version, or
// the usage hint); so does any count of operands other than one. Returns the
// one operand, the symbol name.
char *parse_command_line(int argc, char **argv);
