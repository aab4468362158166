// vembrel: the bytes on standard input become a C array of unsigned char on standard output.
#include "byte_array.h"
#include "command_line.h"
#include "program_name.h"

int main(int argc, char **argv)
{
    record_program_name(argv[0]);
    write_byte_array(parse_command_line(argc, argv));
}
