// Moving through the list by the first character of a name.
#pragma once

#include <cstddef>
#include <optional>

#include "tool_catalogue.h"

// The first character of text past its white space, as the locale's
// LC_CTYPE reads it; nothing for text that has none or is no valid text of
// the locale.
std::optional<wchar_t> first_character(const char *text);

// The row after current, going round past the last one to the first, whose
// name begins with typed, ignoring case; current itself where no other row
// but it does; nothing where none does.
std::optional<std::size_t> next_row_beginning_with(const tool_catalogue &catalogue,
                                                   std::size_t current, wchar_t typed);
