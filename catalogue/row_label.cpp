// The text of one row of the tool list.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "row_label.h"
#include "screen_text.h"

namespace {

bool is_white_space(char byte)
{
    return std::isspace(static_cast<unsigned char>(byte)) != 0;
}

}  // namespace

// The name is padded with three blanks on each side and then trimmed, so
// that every label begins with one blank and ends with one white-space
// character, whatever white space the name brings: the row then reads the
// same however the description file spaced the name, and the cut of a long
// name falls where the padded text reaches the buffer's end.
std::string row_text(const char *name)
{
    char label[row_label_size];
    if (std::snprintf(label, row_label_size, "   %s   ", name) >= row_label_size)
        drop_partial_character(label);

    // The first blank of the format always stays.
    std::size_t white = 0;
    while (label[1 + white] != '\0' && is_white_space(label[1 + white]))
        ++white;
    std::memmove(label + 1, label + 1 + white, std::strlen(label + 1 + white) + 1);

    // Keep the first white-space character after the text, drop the rest.
    std::size_t length = std::strlen(label);
    for (std::size_t k = length - 2; length > 2 && k > 0 && is_white_space(label[k]); --k)
        label[k + 1] = '\0';
    return label;
}

void format_row_label(const char *name, char *label)
{
    // A TAB would run the row past the frame, a bidirectional control
    // reorder it: both are shown as the screen library shows controls.
    std::string shown = shown_controls(row_text(name));
    if (shown.size() >= row_label_size) {
        shown.resize(row_label_size - 1);
        std::memcpy(label, shown.c_str(), row_label_size);
        drop_partial_character(label);
        return;
    }
    std::memcpy(label, shown.c_str(), shown.size() + 1);
}
