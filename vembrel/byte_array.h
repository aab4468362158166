// The array writer of vembrel: standard input becomes a C array of unsigned char,
// sixteen hexadecimal values to a line.
#pragma once

// How a conversion ended: the error number of the failed read and of the
// failed write, 0 where there was none.
struct conversion_result {
    int read_error;
    int write_error;
};

// Reads input_fd to its end and writes the array text for its bytes, under
// symbol_name, to output_fd; for empty input nothing is written. A failed
// read ends the input, and the values read so far are closed with the
// trailer; a failed write stops the conversion at once. Streams in blocks,
// in constant memory; not reentrant.
conversion_result convert_byte_array(int input_fd, int output_fd, const char *symbol_name);

// Converts standard input to standard output, closes standard output and
// ends the process: with status 0, or with status 1 after a message for a
// failed read and one for a failed write or close. Where standard input is
// the file that standard output writes to, and not at its end, it writes
// nothing and ends with status 1 after saying so.
[[noreturn]] void write_byte_array(const char *symbol_name);
