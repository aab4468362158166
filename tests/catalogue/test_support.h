// Message catalogues for the tool menu tests, built from the .po fixtures.
#pragma once

#include <cstdio>
#include <string>

#include "tool_catalogue.h"

// Builds a message catalogue DIR/LANGUAGE/LC_MESSAGES/DOMAIN.mo from a .po
// fixture with msgfmt; false if that fails.
bool build_message_catalogue(const std::string &fixture, const std::string &dir,
                             const std::string &language, const std::string &domain);

// Adds one entry per accepted line of an open description file, as
// gathering does; file_name is the file's name without its directory.
void read_description_file(FILE *file, const std::string &file_name, tool_catalogue &catalogue);
