// Where gettext looks for the catalogue of a message domain, so that
// quarvel-check can name the file that a translation would come from.
#pragma once

#include <string>
#include <vector>

// The names that gettext tries for one locale name, in its order:
// ll_CC.codeset@modifier first, down to ll_CC and ll. A codeset is also
// tried in its normalised form ("UTF-8" as "utf8").
std::vector<std::string> locale_name_fallbacks(const std::string &locale_name);

// True unless the locale of messages is C or POSIX, in which nothing is
// translated.
bool messages_are_translated();

// The first catalogue DIR/NAME/LC_MESSAGES/DOMAIN.mo that exists, NAME
// taken from the languages that messages are looked up in (LANGUAGE, else
// the locale of messages) with their fallbacks; empty when there is none.
std::string find_message_catalogue(const std::string &dir, const std::string &domain);

// DIR/LL/LC_MESSAGES/DOMAIN.mo for the language LL of the locale of
// messages: where a catalogue for it is usually installed.
std::string language_catalogue_path(const std::string &dir, const std::string &domain);
