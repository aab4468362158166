// Reading compiled message catalogues that msgfmt made, in both byte
// orders, and refusing spoiled ones before anything is looked up.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "case_name.h"
#include "mo_file.h"
#include "temporary_directory.h"

namespace {

// Compiles one small .po text with msgfmt in either byte order and reads the bytes through
// mo_file. check comes first: on good files it finds no problem and find gives the translations;
// on spoiled ones it must name the expected problem, and find must then give nothing. The spoiling
// cases change words through set_word in the file's own byte order, so one table serves both
// orders. The last test changes random bytes and checks the size of whatever is still found.
const char *const po_text = R"(msgid ""
msgstr "Content-Type: text/plain; charset=UTF-8\n"
"Plural-Forms: nplurals=2; plural=(n != 1);\n"

msgid "Backup"
msgstr "Sicherung"

msgctxt "window title"
msgid "Run Tool"
msgstr "Werkzeug ausführen"

msgid "Run Tool"
msgstr "Ausführen"

msgid "%d file"
msgid_plural "%d files"
msgstr[0] "%d Datei"
msgstr[1] "%d Dateien"

msgid "Zebra"
msgstr "Zebra übersetzt"
)";

// The catalogue msgfmt makes of po_text, in the given byte order.
std::string compiled(const char *endianness)
{
    temporary_directory scratch;
    std::string po = scratch.write_file("de.po", po_text);
    std::string mo = scratch / "de.mo";
    // An empty result stands for a failed msgfmt; the tests assert that there are bytes before
    // they use them.
    std::string command =
        "msgfmt --endianness=" + std::string(endianness) + " -o '" + mo + "' '" + po + "'";
    // NOLINTNEXTLINE(cert-env33-c): msgfmt runs through the shell
    if (std::system(command.c_str()) != 0)
        return {};
    return read_file(mo);
}

class MoFile : public testing::TestWithParam<const char *> {};

TEST_P(MoFile, FindsMessagesWithContextsAndPluralForms)
{
    std::string bytes = compiled(GetParam());
    ASSERT_FALSE(bytes.empty()) << "msgfmt failed";
    mo_file catalogue;
    ASSERT_EQ(catalogue.check(bytes), mo_problem::none);
    EXPECT_EQ(catalogue.find(nullptr, "Backup"), "Sicherung");
    EXPECT_EQ(catalogue.find(nullptr, "Run Tool"), "Ausführen");
    // A message with a context is a message of its own: the same "Run Tool" has one translation
    // here and another without the context.
    EXPECT_EQ(catalogue.find("window title", "Run Tool"), "Werkzeug ausführen");
    EXPECT_EQ(catalogue.find(nullptr, "Zebra"), "Zebra übersetzt");
    EXPECT_EQ(catalogue.find(nullptr, "Missing"), std::nullopt);
    // "Backup" exists without a context, but the lookup must not fall back to it.
    EXPECT_EQ(catalogue.find("other", "Backup"), std::nullopt);
    // Looked up by the singular alone; the result holds all the plural forms, which plural_form
    // takes apart. The header declares two forms, so index 2 has none.
    auto plural = catalogue.find(nullptr, "%d file");
    ASSERT_TRUE(plural.has_value());
    EXPECT_EQ(mo_file::plural_form(*plural, 0), "%d Datei");
    EXPECT_EQ(mo_file::plural_form(*plural, 1), "%d Dateien");
    EXPECT_EQ(mo_file::plural_form(*plural, 2), std::nullopt);
    // The header is the translation of the empty text.
    auto header = catalogue.find(nullptr, "");
    ASSERT_TRUE(header.has_value());
    EXPECT_NE(header->find("charset=UTF-8"), std::string_view::npos);
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, MoFile, testing::Values("little", "big"),
                         [](const auto &info) { return std::string(info.param); });

// Words of the header, written in the file's own byte order.
void set_word(std::string &bytes, std::size_t offset, std::uint32_t value)
{
    // The first byte of the magic number is 0x95 in a big-endian file. It is read before the loop
    // because the "BadMagic" case overwrites this very byte.
    bool big = static_cast<unsigned char>(bytes[0]) == 0x95;
    for (int i = 0; i < 4; ++i) {
        // For 0x12345678 the shifts run 24, 16, 8, 0 in a big-endian file and write 12 34 56 78;
        // otherwise they run 0, 8, 16, 24 and write 78 56 34 12.
        int shift = big ? 24 - 8 * i : 8 * i;
        bytes[offset + i] = static_cast<char>((value >> shift) & 0xff);
    }
}

std::uint32_t get_word(const std::string &bytes, std::size_t offset)
{
    bool big = static_cast<unsigned char>(bytes[0]) == 0x95;
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        int shift = big ? 24 - 8 * i : 8 * i;
        // Without the cast to unsigned char, a byte above 0x7f could be negative and fill the
        // higher bits with ones.
        value |= std::uint32_t{static_cast<unsigned char>(bytes[offset + i])} << shift;
    }
    return value;
}

struct spoil_case {
    const char *name;
    // Takes the whole string, not a view of it, since some cases shorten the file.
    void (*spoil)(std::string &bytes);
    mo_problem problem;
};

// The words at 12 and 16 hold the offsets of the tables of originals and translations, whose
// entries are a length followed by an offset; so get_word(b, 16) + 4 is where the offset of the
// first translation stands. "CutShort" removes only the final NUL, which puts the end of the last
// string outside the file and so differs from "StringWithoutItsEnd". The entry 99 names no string
// because the catalogue holds just 6, header included.
const spoil_case spoil_cases[] = {
    {"BadMagic", [](std::string &b) { set_word(b, 0, 0x12345678); }, mo_problem::bad_magic},
    {"ShorterThanHeader", [](std::string &b) { b.resize(20); }, mo_problem::too_short},
    {"Revision1", [](std::string &b) { set_word(b, 4, 0x00010001); }, mo_problem::unknown_revision},
    {"CountTooLarge", [](std::string &b) { set_word(b, 8, 0x10000000); },
     mo_problem::count_too_large},
    {"TablePastTheEnd", [](std::string &b) { set_word(b, 12, 0x7ffffff0); },
     mo_problem::table_outside},
    {"TableNotAligned", [](std::string &b) { set_word(b, 16, get_word(b, 16) + 1); },
     mo_problem::table_outside},
    {"OffsetPastTheEnd", [](std::string &b) { set_word(b, get_word(b, 16) + 4, 0xfffffff0); },
     mo_problem::string_outside},
    {"LengthPastTheEnd", [](std::string &b) { set_word(b, get_word(b, 12), 0xffffffff); },
     mo_problem::string_outside},
    // The last translation is the last string of the file.
    {"StringWithoutItsEnd", [](std::string &b) { b.back() = 'x'; },
     mo_problem::string_unterminated},
    {"CutShort", [](std::string &b) { b.pop_back(); }, mo_problem::string_outside},
    {"HashTablePastTheEnd", [](std::string &b) { set_word(b, 24, 0x7ffffff0); },
     mo_problem::hash_table_outside},
    {"HashEntryNamingNoString", [](std::string &b) { set_word(b, get_word(b, 24), 99); },
     mo_problem::hash_entry_outside},
};

class SpoiledMoFile : public testing::TestWithParam<spoil_case> {};

TEST_P(SpoiledMoFile, IsRefusedAndFindsNothing)
{
    for (const char *order : {"little", "big"}) {
        std::string bytes = compiled(order);
        ASSERT_FALSE(bytes.empty()) << "msgfmt failed";
        GetParam().spoil(bytes);
        mo_file catalogue;
        EXPECT_EQ(catalogue.check(bytes), GetParam().problem) << order;
        // In most cases the bytes of "Backup" are still intact, so finding nothing shows that the
        // refusal itself closes the catalogue.
        EXPECT_EQ(catalogue.find(nullptr, "Backup"), std::nullopt) << order;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SpoiledMoFile, testing::ValuesIn(spoil_cases), case_name);

// Random changes to a few bytes: whatever check makes of them, nothing
// found may lie outside the file (the sanitizers watch every read).
TEST(SpoiledMoFile, RandomChangesNeverLeadOutsideTheFile)
{
    std::string good = compiled("little");
    ASSERT_FALSE(good.empty()) << "msgfmt failed";
    // NOLINTNEXTLINE(cert-msc32-c,cert-msc51-cpp): the same changes on every run
    std::mt19937 random(1500);
    // Both bounds are included, hence the - 1.
    std::uniform_int_distribution<std::size_t> position(0, good.size() - 1);
    // The standard does not allow a character type as the result type here, so an int is drawn and
    // then cast.
    std::uniform_int_distribution<int> byte(0, 255);
    int refused = 0;
    for (int round = 0; round < 1500; ++round) {
        std::string bytes = good;
        for (int change = 0; change < 3; ++change)
            bytes[position(random)] = static_cast<char>(byte(random));
        mo_file catalogue;
        // Many changes hit only the text of a string and leave the file valid; those rounds go on
        // to the lookups.
        if (catalogue.check(bytes) != mo_problem::none) {
            ++refused;
            continue;
        }
        for (const char *msgid : {"Backup", "Run Tool", "%d file", "Zebra", ""})
            if (auto found = catalogue.find(nullptr, msgid)) {
                EXPECT_LE(found->size(), bytes.size());
            }
    }
    // Guards the test itself: if check accepted every spoiled file, the rounds would say nothing
    // about refusing.
    EXPECT_GT(refused, 0);
}

}  // namespace
