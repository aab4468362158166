// The texts that vembrel must print: usage text, usage hint, version line and array text,
// written out anew here, apart from the program's own constants.
#pragma once

#include <string>

// The usage text for the recorded program name.
std::string usage_text(const std::string &name);

// The usage hint for the recorded program name.
std::string usage_hint(const std::string &name);

// The version line for the recorded program name.
std::string version_line(const std::string &name);

// The array text for bytes under symbol, made one value at a time, the
// plainest way there is.
std::string array_text(const std::string &symbol, const std::string &bytes);
