// Gathering the catalogue from description files in temporary drop-in
// directories.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "description_file.h"
#include "drop_in_file.h"
#include "entry_view.h"
#include "temporary_directory.h"
#include "test_support.h"
#include "tool_catalogue.h"

namespace {

using namespace std::string_literals;

// Feeds description files to the loader and compares the entries field by field with those
// expected. DescriptionLines reads text from memory through read_content and needs no root;
// LoadCatalogue writes files into "etc" and "usr" and gathers both with load(), which takes files
// of root alone, so it is skipped for other users. Both use an executable script as the command,
// because a line whose command cannot be run gives no entry. What a line leaves out is expected as
// the values that expected_entry fills in.
const std::string setup_domain = "setup";
// Used also where a line names a domain but no directory, as in the "exampletool" case below.
const std::string default_dir = "/usr/share/locale";

tool_entry expected_entry(const std::string &name, const std::string &command,
                          const std::string &file_name = "tools")
{
    return {name, command, setup_domain, default_dir, file_name};
}

// The entries that setup takes from a description file named "tools" that
// holds content, read from memory.
tool_catalogue read_content(const std::string &content)
{
    tool_catalogue catalogue;
    // fmemopen takes a buffer that is not const, and the copy has to outlive the stream. The
    // length comes from size(), so a NUL inside the content does not end it early.
    std::string bytes = content;
    FILE *file = fmemopen(bytes.data(), bytes.size(), "r");
    if (file == nullptr)
        return catalogue;
    read_description_file(file, "tools", catalogue);
    fclose(file);
    return catalogue;
}

// The lines of one file, read from memory: no root needed.
class DescriptionLines : public testing::Test {
protected:
    // Declared before tool, whose initialiser writes into it: members are initialised in the order
    // of their declaration.
    temporary_directory scratch;
    std::string tool = scratch.write_script("bin/tool");
};

class LoadCatalogue : public testing::Test {
protected:
    temporary_directory scratch;
    std::string tool = scratch.write_script("bin/tool");
    // Only the paths are set here; SetUp makes the directories once it knows that the test runs as
    // root.
    std::string etc = scratch / "etc";
    std::string usr = scratch / "usr";

    // setup reads only files that root owns and nobody else may write, in
    // directories that are root's alone, so the fixtures are written as
    // root with the modes a package gives them, where root may trust them.
    void SetUp() override
    {
        // Skipping in SetUp also keeps the test's body from running.
        if (geteuid() != 0)
            GTEST_SKIP() << "setup reads only root's files in root's directories: run the test "
                            "as root";
        // The modes of new files and directories are cut by the umask: 0777 becomes 0755 and 0666
        // becomes 0644, so that a looser umask of the caller does not get them refused. It stays
        // set for the rest of the process.
        umask(022);
        std::filesystem::create_directories(etc);
        std::filesystem::create_directories(usr);
    }

    // The order of the two paths matters: the entries of "etc" come before those of "usr".
    tool_catalogue load() const { return load_tool_catalogue_from({etc, usr}); }
};

TEST_F(LoadCatalogue, PassesOverNamesOfBackupsHiddenFilesAndPackageLeftovers)
{
    // Each file gets the same valid line, so the name alone decides. Package endings count
    // wherever they stand in the name, which rules out "tool.rpmsave.1" and "x.rpmnewer", but case
    // and punctuation have to match: "TOOL.RPMNEW", "tool-dpkg-old" and "tool.ucf" are read.
    const struct {
        const char *file_name;
        bool read;
    } cases[] = {
        {"tool", true},
        {"tool.conf", true},
        {"TOOL.RPMNEW", true},
        {"a.b", true},
        {".hidden", false},
        {"tool.rpmnew", false},
        {"tool.rpmsave", false},
        {"tool.rpmsave.1", false},
        {"tool.rpmorig", false},
        {"tool~", false},
        {"#tool#", false},
        {"tool!", false},
        {"x.rpmnewer", false},
        {"tool.dpkg-old", false},
        {"tool.dpkg-dist", false},
        {"tool.dpkg-new", false},
        {"tool.dpkg-tmp", false},
        {"tool.dpkg-bak", false},
        {"tool.ucf-old", false},
        {"tool.ucf-dist", false},
        {"tool.ucf-new", false},
        {"tool.dpkg-dist.1", false},
        {"TOOL.DPKG-OLD", true},
        {"tool-dpkg-old", true},
        {"tool.ucf", true},
    };
    std::vector<std::string> expected;
    for (const auto &c : cases) {
        scratch.write_file("etc/" + std::string(c.file_name), tool + "|label\n");
        if (c.read)
            expected.emplace_back(c.file_name);
    }

    std::vector<std::string> read;
    for (const tool_entry &entry : load())
        read.push_back(entry.file_name);
    // Files arrive in the order the directory lists them, which is not fixed, so both sides are
    // sorted.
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
    std::string elsewhere = scratch.write_file("elsewhere", line);
    // The entry must carry the link's own name, "linked", and not that of its target, "elsewhere".
    ASSERT_EQ(symlink(elsewhere.c_str(), (etc + "/linked").c_str()), 0);
    ASSERT_EQ(mkfifo((etc + "/fifo").c_str(), 0644), 0);
    ASSERT_EQ(symlink("/dev/zero", (etc + "/zero").c_str()), 0);
    ASSERT_EQ(symlink((scratch / "missing").c_str(), (etc + "/dangling").c_str()), 0);
    // The line in it is valid, so an entry named "tools" would show that the loader went down into
    // subdirectories.
    scratch.write_file("etc/subdir/tools", line);

    std::vector<std::string> read;
    for (const tool_entry &entry : load())
        read.push_back(entry.file_name);
    std::sort(read.begin(), read.end());
    EXPECT_EQ(read, (std::vector<std::string>{"linked", "plain"}));
}

TEST_F(DescriptionLines, SplitsLinesIntoFieldsByTheFileFormat)
{
    // A file that exists but may not be executed, to tell that case from a missing command.
    std::string plain = scratch.write_file("bin/plain", "not a program\n");
    const std::string &t = tool;
    // Empty fields are dropped before the others are counted: in "tool|Label||/opt/locale" the
    // path moves up to third place and becomes the domain, while the directory stays the default.
    // A lone field serves as both name and command. Only the part of the command before its first
    // blank is tested for being executable, but the command is kept whole, even with a blank at
    // its end. A line that begins with a blank or a NUL gives nothing.
    const struct {
        // A std::string, so that the cases written as s literals keep the bytes after their NUL.
        std::string content;
        std::vector<tool_entry> entries;
    } cases[] = {
        {t + "|Label", {expected_entry("Label", t)}},
        {"|" + t + "|Label", {expected_entry("Label", t)}},
        {t + "||Label|", {expected_entry("Label", t)}},
        {t + "|Label||/opt/locale", {{"Label", t, "/opt/locale", default_dir, "tools"}}},
        {t + "|Label|dom|/dir|fifth|sixth", {{"Label", t, "dom", "/dir", "tools"}}},
        {t, {expected_entry(t, t)}},
        {t + " |Label", {expected_entry("Label", t + " ")}},
        {t + " --text|Example tool|exampletool",
         {{"Example tool", t + " --text", "exampletool", default_dir, "tools"}}},
        {t + "\t-x|Tabbed", {expected_entry("Tabbed", t + "\t-x")}},
        {t + "|  two  blanks  ", {expected_entry("  two  blanks  ", t)}},
        {t + "|Label # comment|dom", {expected_entry("Label ", t)}},
        {t + "|Label\r\n" + t + "|Next\r\n",
         {expected_entry("Label", t), expected_entry("Next", t)}},
        {t + "|Label\rjunk|more", {expected_entry("Label", t)}},
        {t + "|A\n\n# comment\n|||\n" + t + "|B\n" + t + "|C",
         {expected_entry("A", t), expected_entry("B", t), expected_entry("C", t)}},
        {t + "|Lab\0el|dom\n"s, {expected_entry("Lab", t)}},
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
        // PrintToString escapes control characters, so a CR or NUL in a failing case can be seen
        // in the message.
        SCOPED_TRACE(testing::Message() << "file content: " << testing::PrintToString(c.content));
        EXPECT_EQ(read_content(c.content), c.entries);
    }
}

TEST_F(DescriptionLines, TestsRelativeCommandsFromTheWorkingDirectory)
{
    std::filesystem::path previous = std::filesystem::current_path();
    // The working directory belongs to the whole process, so it is put back right after the read,
    // before the comparison.
    std::filesystem::current_path(scratch.path());
    // The third line gives no entry: the scratch directory holds "bin/tool" but no "tool" at its
    // top.
    std::vector<tool_entry> loaded =
        read_content("bin/tool|Relative\n./bin/tool --x|Dotted\ntool|Elsewhere\n");
    std::filesystem::current_path(previous);
    EXPECT_EQ(loaded, (std::vector<tool_entry>{expected_entry("Relative", "bin/tool"),
                                               expected_entry("Dotted", "./bin/tool --x")}));
}

// fgets reads 2047 bytes at a time: a longer line is read in pieces, each
// taken as a line of its own.
TEST_F(DescriptionLines, ReadsLinesLongerThan2047BytesInPieces)
{
    // A name of one letter at the top of the scratch directory keeps the command at "./t", whose
    // length does not depend on the path of the scratch directory.
    scratch.write_script("t");
    std::string first = "./t|" + std::string(2043, 'n');
    std::string second = "./t|abcdef";
    // The cut has to fall right after the last 'n': 4 bytes of "./t|" and 2043 of the name make
    // 2047. One byte more or less would move it into one of the names.
    ASSERT_EQ(first.size(), 2047u);
    ASSERT_EQ(second.size(), 10u);

    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(scratch.path());
    // The first physical line is read as 2047 bytes and then "./t|abcdef", which is a valid line
    // by itself. The second is read as 2047 bytes and then a lone line feed, which gives no entry
    // and must not disturb "after".
    std::vector<tool_entry> loaded = read_content(first + second + "\n" + first + "\n./t|after\n");
    std::filesystem::current_path(previous);

    std::string long_name(2043, 'n');
    EXPECT_EQ(loaded, (std::vector<tool_entry>{
                          expected_entry(long_name, "./t"), expected_entry("abcdef", "./t"),
                          expected_entry(long_name, "./t"), expected_entry("after", "./t")}));
}

// A comment or a cut at CR hides the whole rest of its physical line, also
// the pieces after the first 2047 bytes; a long line without such a cut is
// still read piece by piece.
TEST_F(DescriptionLines, EndsACutLongLineAtItsLineFeed)
{
    // Bars are empty fields and get skipped, so a piece that starts among them still yields the
    // tool behind them. After "#", the first piece takes 2046 of the 2100 bars; the second would
    // be 54 bars and "Ghost tool", a valid entry if the cut were forgotten between pieces.
    std::string filler(2100, '|');
    // The first four cases cut the line with "#", with CR and with NUL. The last one has no cut,
    // so both of its pieces count.
    const struct {
        std::string content;
        tool_catalogue entries;
    } cases[] = {
        {"#" + filler + tool + "|Ghost tool\n" + tool + "|After", {expected_entry("After", tool)}},
        {tool + "|Label#" + filler + tool + "|Ghost tool\n", {expected_entry("Label", tool)}},
        {tool + "|Label\r" + filler + tool + "|Ghost tool\r\n", {expected_entry("Label", tool)}},
        {tool + "|Label" + std::string(1, '\0') + filler + tool + "|Ghost tool\n",
         {expected_entry("Label", tool)}},
        {tool + "|Label" + filler + tool + "|Second piece\n",
         {expected_entry("Label", tool), expected_entry("Second piece", tool)}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "file content: " << testing::PrintToString(c.content));
        EXPECT_EQ(read_content(c.content), c.entries);
    }
}

// Root runs what the files describe, so only files that root owns and that
// nobody else may write count; links are followed to what they name.
TEST_F(LoadCatalogue, ReadsOnlyFilesThatRootOwnsAndNobodyElseMayWrite)
{
    // chown takes any number, so no account with this one has to exist.
    const uid_t other_user = 65534;
    // Write permission for the group alone (0664) or for others alone (0646) is enough to refuse a
    // file, even though its group is 0.
    const struct {
        const char *name;
        uid_t owner;
        mode_t mode;
        bool listed;
    } cases[] = {
        {"root-0644", 0, 0644, true},  {"root-0600", 0, 0600, true},
        {"root-0664", 0, 0664, false}, {"root-0666", 0, 0666, false},
        {"root-0646", 0, 0646, false}, {"other-user-0644", other_user, 0644, false},
    };
    std::vector<std::string> expected;
    for (const auto &c : cases) {
        std::string file = scratch.write_file("etc/" + std::string(c.name), tool + "|label\n");
        ASSERT_EQ(chown(file.c_str(), c.owner, 0), 0);
        // chmod sets the mode as given, whereas the umask from SetUp would have turned 0666 into
        // 0644 when the file was made.
        ASSERT_EQ(chmod(file.c_str(), c.mode), 0);
        if (c.listed)
            expected.emplace_back(c.name);
    }
    std::string trusted = scratch.write_file("elsewhere/trusted", tool + "|label\n");
    std::string open_to_all = scratch.write_file("elsewhere/open-to-all", tool + "|label\n");
    ASSERT_EQ(chmod(trusted.c_str(), 0644), 0);
    ASSERT_EQ(chmod(open_to_all.c_str(), 0666), 0);
    // The two links differ only in the mode of their targets, so the results show that the target
    // is judged and not the link.
    ASSERT_EQ(symlink(trusted.c_str(), (etc + "/link-to-root-0644").c_str()), 0);
    ASSERT_EQ(symlink(open_to_all.c_str(), (etc + "/link-to-0666").c_str()), 0);
    expected.emplace_back("link-to-root-0644");

    std::vector<std::string> read;
    for (const tool_entry &e : load())
        read.push_back(e.file_name);
    std::sort(read.begin(), read.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(read, expected);
}

// The entry is judged on the descriptor that is read, so a FIFO put in
// place of a file after the name tests is opened without waiting for a
// writer and then refused.
TEST(OpenDescriptionFile, NeverWaitsOnAFifo)
{
    temporary_directory scratch;
    std::string fifo = scratch / "tools";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    open_file file;
    EXPECT_EQ(judge_description_file(path_resolver(trust_policy::none), fifo, file).verdict,
              file_verdict::not_regular_file);
    EXPECT_EQ(file, nullptr);
}

// A description file larger than the limit is passed over before it is
// opened, however sparse: a hole of 20 GB costs nothing to judge.
TEST(OpenDescriptionFile, PassesOverAFileLargerThanTheLimit)
{
    temporary_directory scratch;
    for (long long size : {most_description_bytes, most_description_bytes + 1, 20LL << 30}) {
        std::string path = scratch.write_file("tools", "/bin/true|Tool\n");
        ASSERT_EQ(truncate(path.c_str(), size), 0);
        open_file file;
        file_verdict verdict =
            judge_description_file(path_resolver(trust_policy::none), path, file).verdict;
        EXPECT_EQ(verdict,
                  size > most_description_bytes ? file_verdict::too_large : file_verdict::readable)
            << size;
    }
}

// A file that grows past the limit while it is read ends there: the lines
// before count, the line cut by the limit does not.
TEST(ReadDescriptionLines, EndsAtTheLimitWithoutTheCutLine)
{
    const std::string first = "/bin/true|First\n";
    std::string content = first + "/bin/true|Cut here\n";
    for (std::size_t limit : {first.size(), first.size() + 5, content.size()}) {
        FILE *file = fmemopen(content.data(), content.size(), "r");
        ASSERT_NE(file, nullptr);
        std::vector<std::string> names;
        int reason = read_description_lines(
            file, "tools", [&](const description_line &line) { names.push_back(line.entry.name); },
            static_cast<long long>(limit));
        fclose(file);
        bool whole = limit == content.size();
        EXPECT_EQ(reason, whole ? 0 : EFBIG) << limit;
        std::vector<std::string> expected = {"First"};
        if (whole)
            expected.emplace_back("Cut here");
        EXPECT_EQ(names, expected) << limit;
    }
}

// The order in which a directory lists its entries, as readdir gives it.
std::vector<std::string> listing_order(const std::string &directory)
{
    std::vector<std::string> names;
    // Closes the directory on return; the deleter is not called for a null pointer, so a failed
    // opendir needs no other care.
    std::unique_ptr<DIR, int (*)(DIR *)> listing(opendir(directory.c_str()), closedir);
    if (!listing)
        return names;
    // The next readdir may overwrite the entry, so the name is copied into the vector at once.
    while (const dirent *entry = readdir(listing.get()))
        if (entry->d_name[0] != '.')
            names.emplace_back(entry->d_name);
    return names;
}

TEST_F(LoadCatalogue, GathersDirectoriesInOrderFilesInListingOrderLinesInFileOrder)
{
    // These names are not written in alphabetical order, and each file holds two lines, so that
    // order within a file can be told from order among files.
    for (const char *name : {"one", "two", "three", "four"})
        scratch.write_file("etc/" + std::string(name),
                           tool + "|" + name + " 1\n" + tool + "|" + name + " 2\n");
    // "aaa" would come first if the files of both directories were sorted together; it has to come
    // last.
    scratch.write_file("usr/aaa", tool + "|usr\n");

    std::vector<tool_entry> expected;
    // Read after all files are written, because each new file may change the order of the listing.
    for (const std::string &name : listing_order(etc)) {
        expected.push_back(expected_entry(name + " 1", tool, name));
        expected.push_back(expected_entry(name + " 2", tool, name));
    }
    expected.push_back(expected_entry("usr", tool, "aaa"));
    EXPECT_EQ(load(), expected);
}

TEST_F(LoadCatalogue, PassesOverMissingDirectories)
{
    scratch.write_file("usr/tools", tool + "|usr\n");
    std::string missing = scratch / "missing";
    // A missing directory stands both before and after the good one, so it may neither end the
    // gathering nor spoil what was gathered.
    EXPECT_EQ(load_tool_catalogue_from({missing, usr, missing}),
              (std::vector<tool_entry>{expected_entry("usr", tool)}));
}

TEST_F(LoadCatalogue, GathersNothingFromEmptyOrMissingDirectoriesOrSkippedFiles)
{
    EXPECT_EQ(load_tool_catalogue_from({}).size(), 0u);
    EXPECT_EQ(load().size(), 0u);
    scratch.write_file("etc/.hidden", tool + "|hidden\n");
    // This file is opened and read to its end, but no line gives an entry: a comment, a blank
    // line, bars alone, and a command that does not exist.
    scratch.write_file("etc/comments", "# nothing\n\n|||\n/nonexistent|x\n");
    EXPECT_EQ(load().size(), 0u);
    std::filesystem::remove_all(etc);
    std::filesystem::remove_all(usr);
    EXPECT_EQ(load().size(), 0u);
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang tells of the sanitizer through __has_feature, GCC through the macro tested below. The two
// tests are nested because a compiler without __has_feature could not parse its call.
#define QUARVEL_TEST_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QUARVEL_TEST_SANITIZED 1
#endif

// Under an address-space limit that 60 MB of accepted lines do not fit in,
// gathering leaves lines out and goes on to its end; it never aborts. The
// lines come in files just within the size limit of one.
TEST_F(LoadCatalogue, LeavesOutWhatMemoryCannotHold)
{
#ifdef QUARVEL_TEST_SANITIZED
    GTEST_SKIP() << "the sanitizer runtime reserves more address space than the limit leaves";
#endif
    std::string line = tool + "|Tool " + std::string(60, 'n') + "\n";
    std::string content;
    while (content.size() + line.size() <= most_description_bytes)
        content += line;
    constexpr int file_count = 60;
    for (int file = 0; file < file_count; ++file)
        scratch.write_file("etc/big-" + std::to_string(file), content);
    std::size_t lines = file_count * (content.size() / line.size());
    content.clear();
    content.shrink_to_fit();

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        rlimit limit{150'000'000, 150'000'000};
        setrlimit(RLIMIT_AS, &limit);
        std::size_t gathered = load().size();
        _exit(gathered > 0 && gathered < lines ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "all or none of the lines gathered";
}

TEST(ReadDescriptionFile, AddsToTheEntriesAlreadyGathered)
{
    tool_catalogue catalogue;
    for (const char *name : {"first", "second"}) {
        std::string line = std::string("/bin/sh|") + name + "\n";
        // No fixture is needed: /bin/sh stands in as an executable command, and the name given to
        // the reader becomes the file name of the entry.
        FILE *file = fmemopen(line.data(), line.size(), "r");
        read_description_file(file, name, catalogue);
        fclose(file);
    }
    std::vector<tool_entry> expected = {
        {"first", "/bin/sh", setup_domain, default_dir, "first"},
        {"second", "/bin/sh", setup_domain, default_dir, "second"},
    };
    EXPECT_EQ(catalogue, expected);
}

}  // namespace
