// Asks the terminal library beneath newt, which would otherwise end the
// process with its own message on an unknown terminal type.
#include "terminal.h"

#include <slang.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "messages.h"
#include "screen_text.h"
#include "terminal_descriptions.h"

namespace {

// A type found nowhere: the reason, where a directory that root may not
// trust was passed over.
[[noreturn]] void refuse_unknown_type(const char *type,
                                      const std::vector<passed_over_directory> &passed_over)
{
    std::string shown_type = escaped_text(type);
    std::optional<passed_over_directory> refused = first_refused_directory(passed_over);
    if (!refused)
        // TRANSLATORS: %s is the terminal type that TERM names.
        fatal_error("\nERROR - Unknown terminal type %s.\n", shown_type.c_str());
    std::string directory = escaped_text(refused->path);
    std::string failed = escaped_text(refused->judgement.failed_path);
    if (refused->judgement.verdict == directory_verdict::not_owned_by_root)
        // TRANSLATORS: the first %s is the terminal type that TERM names, the
        // second a directory that TERMINFO, TERMINFO_DIRS or HOME names, the
        // third that directory or one on the way to it; %u is a user ID.
        fatal_error("\nERROR - Unknown terminal type %s.\n"
                    "The terminal descriptions in %s are passed over:\n"
                    "the directory %s is owned by user ID %u, not by root.\n",
                    shown_type.c_str(), directory.c_str(), failed.c_str(),
                    refused->judgement.owner);
    // TRANSLATORS: the first %s is the terminal type that TERM names, the
    // second a directory that TERMINFO, TERMINFO_DIRS or HOME names, the
    // third that directory or one on the way to it; %04o is its mode.
    fatal_error("\nERROR - Unknown terminal type %s.\n"
                "The terminal descriptions in %s are passed over:\n"
                "the directory %s has the mode %04o, which lets group or others write it.\n",
                shown_type.c_str(), directory.c_str(), failed.c_str(), refused->judgement.mode);
}

}  // namespace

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
    // The library would put a type holding "/" after the directory's path.
    if (std::string_view(type).find('/') != std::string_view::npos)
        // TRANSLATORS: %s is the terminal type that TERM names.
        fatal_error("\nERROR - The terminal type %s is refused: it holds \"/\",\n"
                    "which would lead out of the directories of terminal descriptions.\n",
                    escaped_text(type).c_str());
    trusted_descriptions_only trusted;
    switch (load_terminal_type(type)) {
    case 0:
        return;
    case -2:
        // TRANSLATORS: %s is the terminal type that TERM names, such as "dumb".
        fatal_error("\nERROR - The terminal type %s cannot show the menu.\n",
                    escaped_text(type).c_str());
    default:
        refuse_unknown_type(type, trusted.passed_over());
    }
}

// A description that TERMCAP holds comes from no directory at all: the
// library reads none.
int load_terminal_type(const char *type)
{
    SLtt_Try_Termcap = 0;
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
