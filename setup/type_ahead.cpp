// Finds the row that a character typed in the list moves to.
#include "type_ahead.h"

#include <cwchar>
#include <cwctype>
#include <climits>

std::optional<wchar_t> first_character(const char *text)
{
    // Starts zeroed, the initial shift state, and is carried from one character to the next.
    std::mbstate_t state{};
    const char *rest = text;
    for (;;) {
        wchar_t character = 0;
        std::size_t length = std::mbrtowc(&character, rest, MB_LEN_MAX, &state);
        // Zero is the terminator, reached when the text is empty or all white space; the other two
        // mark invalid and incomplete bytes, and as huge unsigned values must never be added to
        // rest.
        if (length == 0 || length == static_cast<std::size_t>(-1) ||
            length == static_cast<std::size_t>(-2))
            return std::nullopt;
        if (!std::iswspace(static_cast<wint_t>(character)))
            return character;
        rest += length;
    }
}

namespace {

bool same_ignoring_case(wchar_t first, wchar_t second)
{
    auto lower = [](wchar_t c) { return std::towlower(static_cast<wint_t>(c)); };
    auto upper = [](wchar_t c) { return std::towupper(static_cast<wint_t>(c)); };
    // Both cases are compared because some letters meet in only one: Greek final and ordinary
    // small sigma differ in lower case but share a capital.
    return lower(first) == lower(second) || upper(first) == upper(second);
}

bool begins_with(const tool_entry &entry, wchar_t typed)
{
    std::optional<wchar_t> first = first_character(entry.name.c_str());
    return first && same_ignoring_case(*first, typed);
}

}  // namespace

std::optional<std::size_t> next_row_beginning_with(const tool_catalogue &catalogue,
                                                   std::size_t current, wchar_t typed)
{
    std::size_t rows = catalogue.size();
    for (std::size_t step = 1; step <= rows; ++step) {
        // With 5 rows and current 3, the steps visit 4, 0, 1, 2 and lastly 3; an empty catalogue
        // never reaches this division.
        std::size_t row = (current + step) % rows;
        if (begins_with(catalogue[row], typed))
            return row;
    }
    return std::nullopt;
}
