// Takes the locale from the environment.
#pragma once

// Sets every locale category from the environment. On a console (standard
// output on a /dev/tty* device) a locale of the form xx_IN gets
// LC_MESSAGES=en_US, which the tools started later inherit too; where the
// system has no locale en_US, setup's own messages category is C.UTF-8,
// or C, so that its texts are in English still.
void select_message_locale();

// True for a locale name whose characters 3 to 5 are "_IN".
bool wants_console_rule(const char *locale_name);
