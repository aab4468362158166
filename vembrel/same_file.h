// Whether vembrel's input is the very file that its output goes to.
#pragma once

// True when input_fd and output_fd are the same regular file (the same
// device and inode, whatever the names or descriptors) and the input is not
// yet at its end: converting then would read back its own output without
// end. An input at or past the end of the file gives no output and counts
// as any other input.
bool input_is_output(int input_fd, int output_fd);
