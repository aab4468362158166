// The translations of texts that serve as printf formats.
#include "translated_format.h"

#include <libintl.h>

#include <clocale>

#include "format_conversions.h"

const char *translated_format(const char *english)
{
    const char *translation = dcgettext(nullptr, english, LC_MESSAGES);
    return same_conversions(english, translation) ? translation : english;
}
