// Translating, sorting and removing repeats from a gathered catalogue.
#include <libintl.h>

#include <clocale>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "entry_view.h"
#include "temporary_directory.h"
#include "test_locale.h"
#include "test_support.h"
#include "tool_catalogue.h"
#include "trusted_scratch.h"

namespace {

tool_catalogue prepared(tool_catalogue catalogue)
{
    prepare_tool_catalogue(catalogue);
    return catalogue;
}

// An entry whose domain has no catalogue, so its name stays as it is.
tool_entry tool(const std::string &name, const std::string &file_name,
                const std::string &command = "/bin/true")
{
    return {name, command, "no-such-domain", "/nonexistent", file_name};
}

TEST(PrepareCatalogue, SortsByNameThenByFileName)
{
    EXPECT_EQ(prepared({tool("b", "f"), tool("a", "z"), tool("a", "y"), tool("B", "f")}),
              (tool_catalogue{tool("B", "f"), tool("a", "y"), tool("b", "f")}));
}

TEST(PrepareCatalogue, KeepsTheEntryFromTheFileNameThatCollatesFirst)
{
    // Gathered from /etc first, but the file in the second directory wins.
    EXPECT_EQ(prepared({tool("Network", "zz-network", "/bin/etc-network"), tool("Alpha", "alpha"),
                        tool("Network", "aa-network", "/bin/usr-network")}),
              (tool_catalogue{tool("Alpha", "alpha"),
                              tool("Network", "aa-network", "/bin/usr-network")}));
}

// Equal names from one file name in both directories compare equal; the
// sort is stable, so the entry gathered first, from /etc, remains.
TEST(PrepareCatalogue, KeepsTheEntryGatheredFirstAmongEqualOnes)
{
    std::vector<tool_entry> gathered;
    for (int i = 0; i < 40; ++i)
        gathered.push_back(
            tool("Tool " + std::to_string(i % 4), "same", "/bin/" + std::to_string(i)));
    EXPECT_EQ(prepared(gathered),
              (tool_catalogue{tool("Tool 0", "same", "/bin/0"), tool("Tool 1", "same", "/bin/1"),
                              tool("Tool 2", "same", "/bin/2"), tool("Tool 3", "same", "/bin/3")}));
}

TEST(PrepareCatalogue, RemovesRepeatedNamesComparedByteForByte)
{
    EXPECT_EQ(
        prepared({tool("Label", "d"), tool(" Label", "a"), tool("Label", "c"), tool("Label", "b"),
                  tool("Label ", "e"), tool("Other", "f", "/bin/same"),
                  tool("Another", "g", "/bin/same")}),
        (tool_catalogue{tool(" Label", "a"), tool("Another", "g", "/bin/same"), tool("Label", "b"),
                        tool("Label ", "e"), tool("Other", "f", "/bin/same")}));
}

TEST(PrepareCatalogue, LeavesASingleEntryAsItIs)
{
    EXPECT_EQ(prepared({tool("Only", "only")}), (tool_catalogue{tool("Only", "only")}));
}

TEST(CompareToolEntries, OrdersByNameAndThenFileName)
{
    tool_catalogue e = {tool("a", "2"), tool("a", "1"), tool("b", "0"), tool("a", "1")};
    EXPECT_GT(compare_tool_entries(e[0], e[1]), 0);
    EXPECT_LT(compare_tool_entries(e[1], e[0]), 0);
    EXPECT_LT(compare_tool_entries(e[0], e[2]), 0);
    EXPECT_EQ(compare_tool_entries(e[1], e[3]), 0);
}

// Names translated through real message catalogues, under a German locale.
class TranslatedCatalogue : public in_german_locale {
protected:
    temporary_directory scratch;

    std::string catalogue(const char *fixture, const char *dir, const char *domain)
    {
        std::string path = scratch / dir;
        EXPECT_TRUE(build_message_catalogue(fixture, path, "de", domain)) << fixture;
        return path;
    }

    // Catalogues are read only from directories that root may trust; the
    // reason why the scratch is not one, or empty where it is.
    static std::string untrusted()
    {
        std::string why_not;
        if (!trusted_scratch(&why_not).empty())
            return "";
        return "needs a directory that root may trust: " + why_not;
    }
};

TEST_F(TranslatedCatalogue, CollatesUnderTheLocale)
{
    EXPECT_EQ(
        prepared({tool("b", "1"), tool("B", "2"), tool("a", "3"), tool("A", "4"), tool("Ä", "5")}),
        (tool_catalogue{tool("a", "3"), tool("A", "4"), tool("Ä", "5"), tool("b", "1"),
                        tool("B", "2")}));
}

TEST_F(TranslatedCatalogue, TranslatesEachNameThroughItsOwnDomainAndDirectory)
{
    if (const std::string why_not = untrusted(); !why_not.empty())
        GTEST_SKIP() << why_not;
    std::string a = catalogue("tools-a.po", "a", "tools-a");
    std::string elsewhere = catalogue("tools-a-elsewhere.po", "elsewhere", "tools-a");
    std::string b = catalogue("tools-b.po", "b", "tools-b");
    auto entry = [](const char *name, const char *domain, const std::string &dir,
                    const char *file) {
        return tool_entry{name, "/bin/true", domain, dir, file};
    };

    EXPECT_EQ(
        prepared({entry("Disk usage", "tools-a", a, "1"),
                  entry("Disk usage", "tools-a", elsewhere, "2"),
                  entry("Disk usage", "tools-b", b, "3"), entry("Untranslated", "tools-a", a, "4"),
                  entry("Network", "tools-a", a, "5"), entry("Net", "tools-a", a, "6")}),
        (tool_catalogue{entry("Datenträger", "tools-a", elsewhere, "2"),
                        entry("Netz", "tools-a", a, "5"),
                        entry("Plattenbelegung", "tools-a", a, "1"),
                        entry("Speicherbelegung", "tools-b", b, "3"),
                        entry("Untranslated", "tools-a", a, "4")}));
}

// The menu's own texts come from the domain "setup", which each entry of
// that domain binds anew: the last one gathered decides.
TEST_F(TranslatedCatalogue, LeavesSetupBoundToTheDirectoryOfTheLastSetupEntry)
{
    if (const std::string why_not = untrusted(); !why_not.empty())
        GTEST_SKIP() << why_not;
    std::string first = catalogue("setup-first.po", "first", "setup");
    std::string second = catalogue("setup-second.po", "second", "setup");
    textdomain("setup");
    const struct {
        std::string gathered_first, gathered_last;
        const char *quit;
    } cases[] = {{first, second, "Ende"}, {second, first, "Beenden"}};
    for (const auto &c : cases) {
        // "Z" sorts last, so the sort would put the bindings the other way.
        prepared({{"Z", "/bin/true", "setup", c.gathered_first, "z"},
                  {"A", "/bin/true", "setup", c.gathered_last, "a"}});
        EXPECT_STREQ(dcgettext(nullptr, "Quit", LC_MESSAGES), c.quit);
    }
}

}  // namespace
