// Locale selection at start-up, with the console rule.
#include "message_locale.h"

#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

bool wants_console_rule(const char *locale_name)
{
    return std::strlen(locale_name) >= 5 && std::strncmp(locale_name + 2, "_IN", 3) == 0;
}

void select_message_locale()
{
    const char *locale_name = std::setlocale(LC_ALL, "");
    if (locale_name == nullptr || !wants_console_rule(locale_name))
        return;
    const char *terminal = ttyname(STDOUT_FILENO);
    if (terminal == nullptr || std::strncmp(terminal, "/dev/tty", 8) != 0)
        return;
    setenv("LC_MESSAGES", "en_US", 1);
    if (std::setlocale(LC_ALL, "") != nullptr)
        return;
    // Many systems have no en_US, only en_US.UTF-8: the other categories
    // stay as they were, and the texts come out in English all the same.
    if (std::setlocale(LC_MESSAGES, "C.UTF-8") == nullptr)
        std::setlocale(LC_MESSAGES, "C");
}
