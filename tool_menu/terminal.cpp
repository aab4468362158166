// Asks the terminal library beneath newt, which would otherwise end the
// process with its own message on an unknown terminal type.
#include "terminal.h"

#include <slang.h>
#include <unistd.h>

#include <cstdlib>

bool terminal_can_show_screen()
{
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
        return false;
    char *type = std::getenv("TERM");
    return type != nullptr && *type != '\0' && SLtt_initialize(type) == 0;
}

screen_size terminal_size()
{
    SLtt_get_screen_size();
    return {SLtt_Screen_Rows, SLtt_Screen_Cols};
}
