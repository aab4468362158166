// Measures and cuts texts by bytes and by the columns the screen shows
// them in, under the locale's character set.
#include "screen_text.h"

#include <climits>
#include <cstring>
#include <cwchar>

namespace {

// One character at the front of a text: its bytes and its columns.
struct character {
    std::size_t bytes;
    int columns;
};

// The screen library shows a control character as "^A" and anything else
// it cannot show byte by byte as "<FF>"; a byte that starts no character
// is shown alone. Gives no bytes at the terminator.
character next_character(const char *text, std::mbstate_t &state)
{
    if (*text == '\0')
        return {0, 0};
    wchar_t wide = 0;
    std::size_t size = std::mbrtowc(&wide, text, strnlen(text, MB_LEN_MAX), &state);
    if (size == static_cast<std::size_t>(-1) || size == static_cast<std::size_t>(-2)) {
        state = std::mbstate_t{};
        return {1, 4};
    }
    int width = wcwidth(wide);
    if (width >= 0)
        return {size, width};
    return {size, size == 1 ? 2 : 4 * static_cast<int>(size)};
}

}  // namespace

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

int display_columns(const char *text)
{
    int columns = 0;
    std::mbstate_t state{};
    for (;;) {
        character c = next_character(text, state);
        if (c.bytes == 0)
            return columns;
        text += c.bytes;
        columns = c.columns > INT_MAX - columns ? INT_MAX : columns + c.columns;
    }
}

std::string cut_to_columns(const char *text, int columns)
{
    std::size_t kept = 0;
    int used = 0;
    std::mbstate_t state{};
    for (;;) {
        character c = next_character(text + kept, state);
        if (c.bytes == 0 || c.columns > columns - used)
            return {text, kept};
        used += c.columns;
        kept += c.bytes;
    }
}
