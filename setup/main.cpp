// setup: a full-screen menu of the administration tools that installed
// software describes in the drop-in directories.
#include <libintl.h>
#include <unistd.h>

#include "menu_screen.h"
#include "message_catalogue.h"
#include "message_locale.h"
#include "messages.h"
#include "tool_catalogue.h"

int main()
{
    select_message_locale();
    // setup's own texts, its buttons among them, come only from a catalogue
    // that root may trust; otherwise they stay English.
    bind_trusted_text_domain("setup", "/usr/share/locale");
    textdomain("setup");

    // Checked only now, so that the message is translated.
    if (getuid() != 0)
        // TRANSLATORS: "setup" is the name of the program; keep it.
        fatal_error("\nERROR - You must be root to run setup.\n");

    tool_catalogue catalogue = load_tool_catalogue();
    if (catalogue.empty())
        // TRANSLATORS: the two %s are the drop-in directories, /etc/quarvel.d
        // and /usr/share/quarvel/quarvel.d, in this order.
        fatal_error("\nERROR - No tool descriptions found in %s or %s.\n", drop_in_directories[0],
                    drop_in_directories[1]);

    prepare_tool_catalogue(catalogue);
    run_tool_menu(catalogue);
    return 0;
}
