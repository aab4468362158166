// vembrel's texts as Parts 2.1 and 2.2 give them, written out independently
// of the program's own constants.
#pragma once

#include <string>

/// The usage text for the recorded program name.
std::string usage_text(const std::string &name);

/// The usage hint for the recorded program name.
std::string usage_hint(const std::string &name);

/// The version line for the recorded program name.
std::string version_line(const std::string &name);

/// The array text for bytes under symbol, made one value at a time, the
/// plainest way there is.
std::string array_text(const std::string &symbol, const std::string &bytes);
