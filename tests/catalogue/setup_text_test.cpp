// Checked message formats and the choice of the console rule.
#include <libintl.h>

#include <clocale>
#include <string>

#include <gtest/gtest.h>

#include "format_conversions.h"
#include "message_locale.h"
#include "temporary_directory.h"
#include "test_locale.h"
#include "test_support.h"
#include "messages.h"

namespace {

TEST(SameConversions, AcceptsOnlyFormatsThatReadTheSameArguments)
{
    // A star reads an extra int, so "%*s" differs from "%s", while "%28.3s" reads the same single
    // string as "%-28s". Numbered arguments may change order or repeat, but "%2$s" alone fails
    // because argument 1 goes unread. "%ld" reads a long where "%d" reads an int, and "%m" takes
    // no argument.
    const struct {
        const char *english, *translation;
        bool same;
    } cases[] = {
        {"%s", "%s", true},
        {"Text %-28s end", "Texte %s fin", true},
        {"%-28s", "%28.3s", true},
        {"in %s or %s.", "in %s oder %s.", true},
        {"in %s or %s.", "%2$s oder %1$s", true},
        {"in %s or %s.", "%1$s, %1$s und %2$s", true},
        {"no arguments", "100%% ohne", true},
        {"no arguments", "%m", true},
        {"%s", "%d", false},
        {"%s", "%ls", false},
        {"%s", "%n", false},
        {"%s", "%s %n", false},
        {"%s", "%*s", false},
        {"%s", "%.*s", false},
        {"%s", "", false},
        {"%s", "%s%s", false},
        {"in %s or %s.", "in %s", false},
        {"in %s or %s.", "%1$s %s", false},
        {"in %s or %s.", "%2$s", false},
        {"%s", "%2$s", false},
        {"%s", "%0$s", false},
        {"%s", "%y", false},
        {"%s", "%s %", false},
        {"%s", "%l", false},
        {"no arguments", "%s", false},
        {"%d", "%i", true},
        {"%d", "%ld", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(same_conversions(c.english, c.translation), c.same)
            << "\"" << c.english << "\" against \"" << c.translation << "\"";
}

TEST(FieldsWithinLimit, RefusesAFieldWidthOrPrecisionAbove255)
{
    // The limit is inclusive: 255 passes and 256 fails. In "%0255d" the zero is a flag and in
    // "%2$255s" the 2 is a position, so both have width 255. 2147483648 is one more than a 32-bit
    // int holds and must be refused, not wrapped round.
    const struct {
        const char *format;
        bool within;
    } cases[] = {
        {"no directives", true}, {"%s", true},
        {"%-28s", true},         {"%255s and %.255s", true},
        {"%0255d", true},        {"%*s", true},
        {"%2$255s %1$s", true},  {"%256s", false},
        {"%.256s", false},       {"%-28s %99999s", false},
        {"%2147483648s", false}, {"%99999999999999999999s", false},
        {"%1$256s", false},      {"%s %", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fields_within_limit(c.format), c.within) << c.format;
}

TEST(WantsConsoleRule, LooksForInAtCharactersThreeToFive)
{
    // Position and case both count: "hi_IN.UTF-8" has _IN as characters three to five and what
    // follows is ignored, while in "kok_IN" it starts at the fourth and in "h_IN" at the second.
    // Names too short to reach the fifth character, the empty one included, give false.
    const struct {
        const char *name;
        bool wanted;
    } cases[] = {
        {"hi_IN.UTF-8", true},  {"ta_IN", true},  {"xx_INfoo", true}, {"kok_IN", false},
        {"de_DE.UTF-8", false}, {"hi_in", false}, {"_IN", false},     {"h_IN", false},
        {"C", false},           {"POSIX", false}, {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(wants_console_rule(c.name), c.wanted) << c.name;
}

// A broken catalogue must not hand printf a format that reads other
// arguments than the program passes.
class TranslatedFormat : public in_german_locale {};

TEST_F(TranslatedFormat, FallsBackToEnglishWhereConversionsDiffer)
{
    temporary_directory scratch;
    ASSERT_TRUE(build_message_catalogue("setup-formats.po", scratch.path(), "de", "setup"));
    // The domain must match the name the catalogue was built under, since gettext looks for
    // de/LC_MESSAGES/setup.mo below this directory.
    bindtextdomain("setup", scratch.path().c_str());
    // The dcgettext call below passes a null domain, which means the one set here.
    textdomain("setup");

    const struct {
        const char *english, *expected;
    } cases[] = {
        {"\nERROR - You must be root to run setup.\n", "\nFEHLER - Nur root darf setup starten.\n"},
        {"\nERROR - No tool descriptions found in %s or %s.\n",
         "\nERROR - No tool descriptions found in %s or %s.\n"},
        {"Text Mode Setup Utility %-28s (C) 2026 Quarvel developers",
         "Text Mode Setup Utility %-28s (C) 2026 Quarvel developers"},
        {"Untranslated %s", "Untranslated %s"},
        {"Field of %s", "Feld von %255s"},
        {"Wide field of %s", "Wide field of %s"},
        {"Precise field of %s", "Precise field of %s"},
    };
    for (const auto &c : cases)
        EXPECT_STREQ(translated_format(c.english), c.expected);
    // gettext returns its argument when it finds no translation, so the row for this line would
    // also pass with a fixture that lacks it. This check proves that a differing translation
    // exists and was turned down.
    EXPECT_STRNE(dcgettext(nullptr, "Text Mode Setup Utility %-28s (C) 2026 Quarvel developers",
                           LC_MESSAGES),
                 "Text Mode Setup Utility %-28s (C) 2026 Quarvel developers")
        << "the fixture must translate the root line";
}

}  // namespace
