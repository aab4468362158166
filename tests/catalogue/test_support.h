// Message catalogues for the tool menu tests, built from the .po fixtures.
#pragma once

#include <string>

// Builds a message catalogue DIR/LANGUAGE/LC_MESSAGES/DOMAIN.mo from a .po
// fixture with msgfmt; false if that fails.
bool build_message_catalogue(const std::string &fixture, const std::string &dir,
                             const std::string &language, const std::string &domain);
