// Compares the files behind two descriptors, and the input's place in its file.
#include "same_file.h"

#include <sys/stat.h>
#include <unistd.h>

bool input_is_output(int input_fd, int output_fd)
{
    struct stat input {};
    struct stat output {};
    if (fstat(input_fd, &input) != 0 || fstat(output_fd, &output) != 0)
        return false;
    if (!S_ISREG(input.st_mode) || input.st_dev != output.st_dev || input.st_ino != output.st_ino)
        return false;
    // A regular file can always tell its offset; if it could not, the
    // input would count as not at its end.
    off_t offset = lseek(input_fd, 0, SEEK_CUR);
    return offset < 0 || offset < input.st_size;
}
