// Looks up a message that serves as a printf format.
#pragma once

// The translation of english in the default domain, or english itself when
// the translation would read other arguments than english does.
const char *translated_format(const char *english);
