// The root line across the top of the menu screen.
#include <cstdio>

#include "root_line.h"
#include "screen_text.h"

bool format_root_line(char *line, const char *format, const char *version)
{
    int length = std::snprintf(line, root_line_size, format, version);
    if (length < 0) {
        line[0] = '\0';
        return false;
    }
    if (length >= root_line_size)
        drop_partial_character(line);
    return true;
}
