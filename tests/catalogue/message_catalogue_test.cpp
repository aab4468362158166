// Where quarvel-check looks for a domain's catalogue: the locale name
// fallbacks, and the file found, compared with the one gettext reads.
#include <libintl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "message_catalogue.h"
#include "temporary_directory.h"
#include "test_locale.h"
#include "trusted_scratch.h"

namespace {

using names = std::vector<std::string>;

// Compares the lookup of message catalogues with what gettext itself does. The fixture writes
// small catalogues with msgfmt, each translating "Name" to the name of its own locale, so the text
// gettext returns tells which file it read. The tests bind the domain to the scratch directory,
// ask gettext, and then expect find_message_catalogue to name the same file. Catalogues have to be
// written before gettext is first asked for their domain, because it keeps what it found.
std::string catalogue_file(const std::string &dir, const std::string &name,
                           const std::string &domain)
{
    return dir + "/" + name + "/LC_MESSAGES/" + domain + ".mo";
}

TEST(LocaleNameFallbacks, GoFromTheWholeNameDownToTheLanguage)
{
    // The codeset is given up first, then the territory, and the modifier last.
    // "de_DE.ISO-8859-15@euro" gives 12 names: with and without the modifier, with and without the
    // territory, and three forms of the codeset (as written, normalised, left out). Normalising
    // drops the punctuation and turns capitals into small letters; "utf8" is unchanged by it, so
    // "fr_FR.utf8" gives only 4.
    const struct {
        std::string locale;
        names fallbacks;
    } cases[] = {
        {"de", {"de"}},
        {"de_DE", {"de_DE", "de"}},
        {"de_DE.UTF-8", {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "de.UTF-8", "de.utf8", "de"}},
        {"fr_FR.utf8", {"fr_FR.utf8", "fr_FR", "fr.utf8", "fr"}},
        {"sr_RS@latin", {"sr_RS@latin", "sr@latin", "sr_RS", "sr"}},
        {"de_DE.ISO-8859-15@euro",
         {"de_DE.ISO-8859-15@euro", "de_DE.iso885915@euro", "de_DE@euro", "de.ISO-8859-15@euro",
          "de.iso885915@euro", "de@euro", "de_DE.ISO-8859-15", "de_DE.iso885915", "de_DE",
          "de.ISO-8859-15", "de.iso885915", "de"}},
        // A codeset of digits alone is normalised with "iso" in front.
        {"xx.8859-1", {"xx.8859-1", "xx.iso88591", "xx"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(locale_name_fallbacks(c.locale), c.fallbacks) << c.locale;
}

// In de_DE.UTF-8.
class MessageCatalogue : public in_german_locale {
protected:
    temporary_directory scratch;

    void TearDown() override
    {
        // gettext prefers LANGUAGE to the locale, so a value left behind would change the language
        // of later tests. TearDown runs even where an assertion has ended the test early.
        unsetenv("LANGUAGE");
        in_german_locale::TearDown();
    }

    // A catalogue of domain under the locale name, translating "Name" to
    // the locale name.
    void write_catalogue(const std::string &locale_name, const std::string &domain) const
    {
        // Domain and locale are both part of the name, so the sources of different catalogues do
        // not overwrite each other.
        std::string po = scratch.write_file(domain + "-" + locale_name + ".po",
                                            "msgid \"\"\nmsgstr \"Content-Type: text/plain; "
                                            "charset=UTF-8\\n\"\n\nmsgid \"Name\"\nmsgstr \"" +
                                                locale_name + "\"\n");
        std::string dir = scratch / ("locale/" + locale_name + "/LC_MESSAGES");
        // msgfmt does not make the directories of its output file.
        std::filesystem::create_directories(dir);
        std::string command = "msgfmt -o '" + dir + "/" + domain + ".mo' '" + po + "'";
        // NOLINTNEXTLINE(cert-env33-c): msgfmt runs through the shell
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
};

// Each case uses a domain of its own, so that no catalogue read before
// stands in the way.
TEST_F(MessageCatalogue, IsTheFileThatGettextReads)
{
    // The names present are tried in the fallback order of de_DE.UTF-8, so "de.utf8" wins over
    // "de". Neither "fr" nor "de_AT" is among the fallbacks: another territory of the same
    // language does not count.
    const struct {
        names present;
        std::string found;
    } cases[] = {
        {{"de", "de_DE", "de_DE.UTF-8"}, "de_DE.UTF-8"},
        {{"de", "de_DE.utf8"}, "de_DE.utf8"},
        {{"de", "de_DE"}, "de_DE"},
        {{"de", "de.utf8"}, "de.utf8"},
        {{"de"}, "de"},
        {{"fr", "de_AT"}, ""},
    };
    int domain_number = 0;
    for (const auto &c : cases) {
        std::string domain = "domain-" + std::to_string(++domain_number);
        SCOPED_TRACE(domain + ", expected " + c.found);
        for (const std::string &name : c.present)
            write_catalogue(name, domain);
        std::string dir = scratch / "locale";
        bindtextdomain(domain.c_str(), dir.c_str());
        // dcgettext returns the message itself where it finds no translation, so "Name" means that
        // no catalogue was read.
        std::string translation = dcgettext(domain.c_str(), "Name", LC_MESSAGES);

        std::string found = find_message_catalogue(dir, domain);
        if (c.found.empty()) {
            EXPECT_EQ(found, "");
            EXPECT_EQ(translation, "Name");
        } else {
            EXPECT_EQ(found, catalogue_file(dir, c.found, domain));
            EXPECT_EQ(translation, c.found);
        }
    }
}

TEST_F(MessageCatalogue, FollowsLanguageBeforeTheLocale)
{
    write_catalogue("de", "languages");
    write_catalogue("fr", "languages");
    std::string dir = scratch / "locale";
    // No catalogue exists for "es", so the search goes on to "fr" and stops before "de".
    // language_catalogue_path still names "es", the first language of the list, since it does not
    // depend on the file being there.
    setenv("LANGUAGE", "es:fr:de", 1);
    bindtextdomain("languages", dir.c_str());
    EXPECT_STREQ(dcgettext("languages", "Name", LC_MESSAGES), "fr");
    EXPECT_EQ(find_message_catalogue(dir, "languages"), catalogue_file(dir, "fr", "languages"));
    EXPECT_EQ(language_catalogue_path(dir, "languages"), catalogue_file(dir, "es", "languages"));
}

// gettext reads the catalogue of an alias's value ("bokmal" for
// nb_NO.ISO-8859-1 in the system's locale.alias): that one is judged too.
TEST_F(MessageCatalogue, CountsTheCataloguesOfLocaleAliases)
{
    // The alias comes from the system's own file, which differs between systems, so the test is
    // skipped where it is not defined.
    std::string aliases = read_file("/usr/share/locale/locale.alias");
    if (aliases.find("bokmal") == std::string::npos)
        GTEST_SKIP() << "the system's locale.alias names no \"bokmal\"";
    write_catalogue("nb_NO", "aliases");
    std::string dir = scratch / "locale";
    setenv("LANGUAGE", "bokmal", 1);
    bindtextdomain("aliases", dir.c_str());
    // Shows first that gettext does follow the alias here; otherwise the checks below would prove
    // nothing.
    ASSERT_STREQ(dcgettext("aliases", "Name", LC_MESSAGES), "nb_NO");
    std::vector<std::string> candidates = message_catalogue_candidates(dir, "aliases");
    EXPECT_NE(std::ranges::find(candidates, catalogue_file(dir, "nb_NO", "aliases")),
              candidates.end());
    // A catalogue can be judged usable only where root owns it and the way to it can be trusted,
    // so other users skip this part. The same file is judged twice, and only its mode changes in
    // between.
    if (geteuid() == 0 && !trusted_scratch().empty()) {
        EXPECT_TRUE(is_usable(judge_message_catalogues(dir, "aliases")));
        ASSERT_EQ(chmod(catalogue_file(dir, "nb_NO", "aliases").c_str(), 0666), 0);
        EXPECT_FALSE(is_usable(judge_message_catalogues(dir, "aliases")));
    }
}

TEST_F(MessageCatalogue, NamesTheLanguageOfTheLocaleWhereNoneIsFound)
{
    // With LANGUAGE unset, the language is the "de" of de_DE.UTF-8. The path is put together
    // without a look at the disk.
    EXPECT_EQ(language_catalogue_path("/opt/locale", "tools"),
              "/opt/locale/de/LC_MESSAGES/tools.mo");
    EXPECT_EQ(find_message_catalogue(scratch / "locale", "tools"), "");
}

TEST(MessagesAreTranslated, NotInTheCAndPosixLocales)
{
    for (const char *locale : {"C", "POSIX", "C.UTF-8"}) {
        // setlocale returns null and changes nothing where a locale is not installed, and the
        // check would then run in the locale set before.
        ASSERT_NE(std::setlocale(LC_ALL, locale), nullptr) << locale;
        EXPECT_FALSE(messages_are_translated()) << locale;
    }
    // The locale belongs to the whole process, so later tests must not inherit the last one tried.
    std::setlocale(LC_ALL, "C");
}

TEST_F(MessageCatalogue, AreLookedUpInTheLocaleOfMessages)
{
    EXPECT_TRUE(messages_are_translated());
}

}  // namespace
