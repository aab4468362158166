// The root line across the top of the menu screen.
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "menu_screen.h"

namespace {

// A cut after a fixed number of bytes can fall inside a multibyte
// character; end the text after the last character that is whole. A byte
// that starts no character of the locale counts as one character.
void drop_partial_character(char *text)
{
    std::size_t length = std::strlen(text);
    std::size_t end = 0;
    std::mbstate_t state{};
    while (end < length) {
        std::size_t size = std::mbrlen(text + end, length - end, &state);
        if (size == static_cast<std::size_t>(-2))
            break;
        if (size == static_cast<std::size_t>(-1)) {
            state = std::mbstate_t{};
            size = 1;
        }
        end += size;
    }
    text[end] = '\0';
}

}  // namespace

void format_root_line(char *line, const char *format, const char *version)
{
    int length = std::snprintf(line, root_line_size, format, version);
    if (length >= root_line_size)
        drop_partial_character(line);
}
