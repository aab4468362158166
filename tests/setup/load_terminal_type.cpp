// Loads one terminal type, as setup loads the type it runs on, and ends
// with what load_terminal_type gave plus 2: 2 for a type it can drive, 1
// for an unknown type, 0 for one that cannot show the screen.
#include "terminal.h"

int main(int argc, char **argv)
{
    if (argc != 2)
        return 99;
    return load_terminal_type(argv[1]) + 2;
}
