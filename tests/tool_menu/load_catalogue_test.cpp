// Gathering the catalogue from description files in temporary drop-in
// directories.
#include <sys/stat.h>
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalogue_view.h"
#include "temporary_directory.h"
#include "tool_catalogue.h"

namespace {

using namespace std::string_literals;

// What the tests expect in an entry whose line gives no text domain or no locale directory.
const std::string setup_domain = "setup";
const std::string default_dir = "/usr/share/locale";

// Gives each test two empty drop-in directories and one executable to name in description lines.
// scratch must stay the first member: the others are initialised from it, in the order of their
// declaration.
class LoadCatalogue : public testing::Test {
protected:
    temporary_directory scratch;
    std::string tool = scratch.write_script("bin/tool");
    std::string etc = scratch / "etc";
    std::string usr = scratch / "usr";

    void SetUp() override
    {
        std::filesystem::create_directories(etc);
        std::filesystem::create_directories(usr);
    }

    // etc goes before usr, and the order test relies on that. Each call reads the directories
    // anew, so a test can change files between calls.
    std::vector<entry_fields> load() const
    {
        const char *directories[] = {etc.c_str(), usr.c_str()};
        return fields_of(load_tool_catalogue_from(directories, 2));
    }

    // An expected entry with the default domain and directory; the default file name is the
    // "tools" that most cases write.
    static entry_fields entry(const std::string &name, const std::string &command,
                              const std::string &file_name = "tools")
    {
        return {name, command, setup_domain, default_dir, file_name};
    }
};

TEST_F(LoadCatalogue, PassesOverNamesOfBackupsHiddenFilesAndPackageLeftovers)
{
    // The upper-case suffix is read, so case matters. "tool.rpmsave.1" and "x.rpmnewer" are passed
    // over, so the marker need not end the name.
    const struct {
        const char *file_name;
        bool read;
    } cases[] = {
        {"tool", true},          {"tool.conf", true},       {"TOOL.RPMNEW", true},
        {"a.b", true},           {".hidden", false},        {"tool.rpmnew", false},
        {"tool.rpmsave", false}, {"tool.rpmsave.1", false}, {"tool.rpmorig", false},
        {"tool~", false},        {"#tool#", false},         {"tool!", false},
        {"x.rpmnewer", false},
    };
    std::vector<std::string> expected;
    for (const auto &c : cases) {
        // Every file holds the same valid line, so an entry can be absent only because of the
        // file's name.
        scratch.write_file("etc/" + std::string(c.file_name), tool + "|label\n");
        if (c.read)
            expected.emplace_back(c.file_name);
    }

    std::vector<std::string> read;
    for (const entry_fields &entry : load())
        read.push_back(entry.file_name);
    // The listing order of a directory is not fixed, so both sides are sorted before they are
    // compared.
    std::sort(read.begin(), read.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(read, expected);
}

// Opening a FIFO would block for ever and /dev/zero never ends, so a
// fault here shows as a test that hangs until its time-out.
TEST_F(LoadCatalogue, ReadsOnlyRegularFilesAndLinksToThem)
{
    std::string line = tool + "|label\n";
    scratch.write_file("etc/plain", line);
    // The target lies outside etc, so its entry can come only through the link, and it carries the
    // name of the link.
    std::string elsewhere = scratch.write_file("elsewhere", line);
    ASSERT_EQ(symlink(elsewhere.c_str(), (etc + "/linked").c_str()), 0);
    ASSERT_EQ(mkfifo((etc + "/fifo").c_str(), 0644), 0);
    ASSERT_EQ(symlink("/dev/zero", (etc + "/zero").c_str()), 0);
    ASSERT_EQ(symlink((scratch / "missing").c_str(), (etc + "/dangling").c_str()), 0);
    // A valid file one level down shows that subdirectories are not searched.
    scratch.write_file("etc/subdir/tools", line);

    std::vector<std::string> read;
    for (const entry_fields &entry : load())
        read.push_back(entry.file_name);
    std::sort(read.begin(), read.end());
    EXPECT_EQ(read, (std::vector<std::string>{"linked", "plain"}));
}

TEST_F(LoadCatalogue, SplitsLinesIntoFieldsByTheFileFormat)
{
    // This file exists but has no execute permission, which sets it apart from the missing command
    // among the cases.
    std::string plain = scratch.write_file("bin/plain", "not a program\n");
    const std::string &t = tool;
    // Runs of separators count as one and leading ones are dropped: in the case with "/opt/locale"
    // after two bars, the path becomes the text domain, not the directory. A line without a label
    // uses the command as its name. A "#", a carriage return or a null byte ends the line, so
    // "Lab\0el|dom" gives "Lab" and no domain. Arguments stay in the command, but only the part
    // before the first blank or tab is tested as a program.
    const struct {
        std::string content;
        std::vector<entry_fields> entries;
    } cases[] = {
        {t + "|Label", {entry("Label", t)}},
        {"|" + t + "|Label", {entry("Label", t)}},
        {t + "||Label|", {entry("Label", t)}},
        {t + "|Label||/opt/locale", {{"Label", t, "/opt/locale", default_dir, "tools"}}},
        {t + "|Label|dom|/dir|fifth|sixth", {{"Label", t, "dom", "/dir", "tools"}}},
        {t, {entry(t, t)}},
        {t + " |Label", {entry("Label", t + " ")}},
        {t + " --text|Example tool|exampletool",
         {{"Example tool", t + " --text", "exampletool", default_dir, "tools"}}},
        {t + "\t-x|Tabbed", {entry("Tabbed", t + "\t-x")}},
        {t + "|  two  blanks  ", {entry("  two  blanks  ", t)}},
        {t + "|Label # comment|dom", {entry("Label ", t)}},
        {t + "|Label\r\n" + t + "|Next\r\n", {entry("Label", t), entry("Next", t)}},
        {t + "|Label\rjunk|more", {entry("Label", t)}},
        {t + "|A\n\n# comment\n|||\n" + t + "|B\n" + t + "|C",
         {entry("A", t), entry("B", t), entry("C", t)}},
        {t + "|Lab\0el|dom\n"s, {entry("Lab", t)}},
        {"\0"s + t + "|Hidden", {}},
        {" " + t + "|Blank in front", {}},
        {"\t" + t + "|Tab in front", {}},
        {"   ", {}},
        {"/nonexistent/tool|Missing", {}},
        {plain + "|Not executable", {}},
        {plain + " --x|Not executable", {}},
        {"sh|Found only on the search path", {}},
    };
    for (const auto &c : cases) {
        // Names the content of the failing case, since all cases share one expectation.
        SCOPED_TRACE(testing::Message() << "file content: " << testing::PrintToString(c.content));
        std::string file = scratch.write_file("etc/tools", c.content);
        EXPECT_EQ(load(), c.entries);
        std::filesystem::remove(file);
    }
}

TEST_F(LoadCatalogue, TestsRelativeCommandsFromTheWorkingDirectory)
{
    // The executable is at bin/tool below the scratch directory. The bare "tool" names nothing in
    // that directory, so the third line gives no entry.
    scratch.write_file("etc/tools", "bin/tool|Relative\n./bin/tool --x|Dotted\ntool|Elsewhere\n");
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(scratch.path());
    std::vector<entry_fields> loaded = load();
    // The working directory belongs to the whole process, so it is put back before the result is
    // checked.
    std::filesystem::current_path(previous);
    EXPECT_EQ(loaded, (std::vector<entry_fields>{entry("Relative", "bin/tool"),
                                                 entry("Dotted", "./bin/tool --x")}));
}

// fgets reads 2047 bytes at a time: a longer line is read in pieces, each
// taken as a line of its own.
TEST_F(LoadCatalogue, ReadsLinesLongerThan2047BytesInPieces)
{
    scratch.write_script("t");
    // "./t|" is 4 bytes, and 4 + 2043 is exactly the 2047 of one piece. A short relative command
    // keeps that sum independent of the length of the scratch path.
    std::string first = "./t|" + std::string(2043, 'n');
    std::string second = "./t|abcdef";
    ASSERT_EQ(first.size(), 2047u);
    ASSERT_EQ(second.size(), 10u);
    // The first line splits right after first, so second is read as a line with a command of its
    // own. In the next line only the newline is left for another piece, which counts as a blank
    // line and adds nothing.
    scratch.write_file("etc/tools", first + second + "\n" + first + "\n./t|after\n");

    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(scratch.path());
    std::vector<entry_fields> loaded = load();
    std::filesystem::current_path(previous);

    std::string long_name(2043, 'n');
    EXPECT_EQ(loaded, (std::vector<entry_fields>{entry(long_name, "./t"), entry("abcdef", "./t"),
                                                 entry(long_name, "./t"), entry("after", "./t")}));
}

// The order in which a directory lists its entries, as readdir gives it.
std::vector<std::string> listing_order(const std::string &directory)
{
    std::vector<std::string> names;
    DIR *listing = opendir(directory.c_str());
    // Passing over names with a leading dot drops "." and ".." too.
    while (const dirent *entry = readdir(listing))
        if (entry->d_name[0] != '.')
            names.emplace_back(entry->d_name);
    closedir(listing);
    return names;
}

TEST_F(LoadCatalogue, GathersDirectoriesInOrderFilesInListingOrderLinesInFileOrder)
{
    for (const char *name : {"one", "two", "three", "four"})
        scratch.write_file("etc/" + std::string(name),
                           tool + "|" + name + " 1\n" + tool + "|" + name + " 2\n");
    // "aaa" would come first if files were sorted by name across directories; it is expected last,
    // because usr is the second directory.
    scratch.write_file("usr/aaa", tool + "|usr\n");

    std::vector<entry_fields> expected;
    // The expectation follows the real listing, since the order of the four files depends on the
    // file system. The two lines of a file must stay together and in order.
    for (const std::string &name : listing_order(etc)) {
        expected.push_back(entry(name + " 1", tool, name));
        expected.push_back(entry(name + " 2", tool, name));
    }
    expected.push_back(entry("usr", tool, "aaa"));
    EXPECT_EQ(load(), expected);
}

TEST_F(LoadCatalogue, PassesOverMissingDirectories)
{
    scratch.write_file("usr/tools", tool + "|usr\n");
    std::string missing = scratch / "missing";
    // A missing directory stands on each side of the existing one, so neither position may stop
    // the gathering.
    const char *directories[] = {missing.c_str(), usr.c_str(), missing.c_str()};
    EXPECT_EQ(fields_of(load_tool_catalogue_from(directories, 3)),
              (std::vector<entry_fields>{entry("usr", tool)}));
}

TEST_F(LoadCatalogue, GathersNothingFromEmptyOrMissingDirectoriesOrSkippedFiles)
{
    // With a count of 0 the array of directories may be null.
    EXPECT_EQ(load_tool_catalogue_from(nullptr, 0).count, 0);
    EXPECT_EQ(load().size(), 0u);
    scratch.write_file("etc/.hidden", tool + "|hidden\n");
    // None of these lines gives an entry: a comment, a blank line, separators alone and a command
    // that does not exist.
    scratch.write_file("etc/comments", "# nothing\n\n|||\n/nonexistent|x\n");
    EXPECT_EQ(load().size(), 0u);
    std::filesystem::remove_all(etc);
    std::filesystem::remove_all(usr);
    EXPECT_EQ(load().size(), 0u);
}

TEST(ReadDescriptionFile, AddsToTheEntriesAlreadyGathered)
{
    // Both calls below get this same catalogue, so the second must keep what the first added.
    tool_catalogue catalogue{nullptr, 0};
    for (const char *name : {"first", "second"}) {
        std::string line = std::string("/bin/sh|") + name + "\n";
        // The stream reads straight from the buffer of line, so line has to live until fclose.
        FILE *file = fmemopen(line.data(), line.size(), "r");
        read_description_file(file, name, &catalogue);
        fclose(file);
    }
    std::vector<entry_fields> expected = {
        {"first", "/bin/sh", setup_domain, default_dir, "first"},
        {"second", "/bin/sh", setup_domain, default_dir, "second"},
    };
    EXPECT_EQ(fields_of(catalogue), expected);
}

}  // namespace
