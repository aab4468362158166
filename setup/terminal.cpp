// Asks the terminal library beneath newt, which would otherwise end the
// process with its own message on an unknown terminal type.
#include "terminal.h"

#include <slang.h>
#include <unistd.h>

#include <cstdlib>

#include "messages.h"

void require_screen_terminal()
{
    if (!isatty(STDIN_FILENO))
        fatal_error("\nERROR - Standard input is not a terminal.\n");
    if (!isatty(STDOUT_FILENO))
        fatal_error("\nERROR - Standard output is not a terminal.\n");
    const char *type = std::getenv("TERM");
    if (type == nullptr || *type == '\0')
        // TRANSLATORS: TERM is the name of an environment variable; keep it.
        fatal_error("\nERROR - No terminal type is set in TERM.\n");
    switch (load_terminal_type(type)) {
    case 0:
        return;
    case -2:
        // TRANSLATORS: %s is the terminal type that TERM names, such as "dumb".
        fatal_error("\nERROR - The terminal type %s cannot show the menu.\n", type);
    default:
        // TRANSLATORS: %s is the terminal type that TERM names.
        fatal_error("\nERROR - Unknown terminal type %s.\n", type);
    }
}

int load_terminal_type(const char *type)
{
    return SLtt_initialize(const_cast<char *>(type));
}

screen_size terminal_size()
{
    SLtt_get_screen_size();
    return {SLtt_Screen_Rows, SLtt_Screen_Cols};
}

// A type that knows a mouse sends mouse reports as xterm does: the normal,
// button-event and any-event tracking, with or without the UTF-8, SGR and
// urxvt encodings.
const char *mouse_reporting_off_text()
{
    if (SLtt_tgetstr(const_cast<char *>("Km")) == nullptr)
        return "";
    return "\033[?1000l\033[?1002l\033[?1003l\033[?1005l\033[?1006l\033[?1015l";
}
