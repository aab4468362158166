// The resolver: judging directories from "/" down and drop-in files before
// they are opened, on a tree in a scratch directory that root may trust;
// resolving within a staged tree; and what root may quote for another user.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "case_name.h"
#include "drop_in_file.h"
#include "path_resolver.h"
#include "temporary_directory.h"
#include "trusted_tree.h"

namespace {

namespace fs = std::filesystem;

// Stands for an owner who is not root. chown takes the bare number, so no account with it has to
// exist.
constexpr uid_t some_user = 1000;

// A tree of directories and files under a trusted scratch, made as root.
class TrustTree : public trusted_tree {
protected:
    // Creates missing parents too, but sets mode and owner on the last directory alone. A failed
    // assertion in here returns from the helper only, not from the SetUp that called it.
    void directory(const std::string &name, mode_t mode = 0755, uid_t owner = 0) const
    {
        fs::create_directories(at(name));
        // The mode is set separately because the umask trims what create_directories makes: under
        // 022 a directory meant to be 0777 would come out as 0755.
        ASSERT_EQ(chmod(at(name).c_str(), mode), 0);
        ASSERT_EQ(chown(at(name).c_str(), owner, 0), 0);
    }
    // Takes the link's name first and its target second, the reverse of symlink. The target is
    // stored as given, so a relative one is read from the link's own directory and an absolute one
    // has to be built with at().
    void link(const std::string &name, const std::string &target) const
    {
        ASSERT_EQ(symlink(target.c_str(), at(name).c_str()), 0);
    }
    void file(const std::string &name, mode_t mode = 0644, uid_t owner = 0) const
    {
        // The content is a valid description line, so a refusal can only come from the file's
        // kind, owner, mode, links or place.
        base->write_file(name, "/bin/true|Tool\n");
        ASSERT_EQ(chmod(at(name).c_str(), mode), 0);
        ASSERT_EQ(chown(at(name).c_str(), owner, 0), 0);
    }
};

// One path to open and what must come of it. A null failed or a zero error means that the test
// does not compare that part.
struct directory_case {
    const char *name;
    const char *path;  // below the tree
    directory_verdict verdict;
    const char *failed;  // below the tree; "/tmp" as it is
    int error;
};

// Builds one tree that holds the directories and links of every row. It is built afresh for each
// row, so no row depends on another.
class TrustedDirectory : public TrustTree, public testing::WithParamInterface<directory_case> {
protected:
    void SetUp() override
    {
        TrustTree::SetUp();
        // A skip raised in the base SetUp leaves that function alone. Without this check the steps
        // below would still run, and their chown calls would fail for a user other than root.
        if (IsSkipped())
            return;
        directory("good/inner");
        directory("open", 0777);
        directory("sticky", 01777);
        directory("group", 0775);
        directory("users", 0755, some_user);
        // Owned by root itself, so the only thing wrong with users/inner is the directory above
        // it.
        directory("users/inner");
        link("to-good", "good");
        link("to-users", at("users"));
        link("relative", "good/../good/inner");
        // Ends at good, which would pass, but the way there goes through open. Shortening the path
        // as text to "good" would miss that.
        link("through-open", "open/../good");
        link("to-tmp", "/tmp");
        // Either link can be made first, since symlink does not ask whether its target exists.
        link("loop-a", "loop-b");
        link("loop-b", "loop-a");
        // Two links in a row: chain leads to to-good, which leads to good. The row asks for
        // chain/inner, so the links are followed in the middle of a path as well.
        link("chain", "to-good");
        file("plain");
    }
};

// Opens the row's path under root_only and compares the verdict, then the directory blamed for it,
// then the error number.
TEST_P(TrustedDirectory, JudgesEveryDirectoryAsOpened)
{
    const directory_case &row = GetParam();
    opened_directory opened;
    directory_judgement judgement =
        path_resolver(trust_policy::root_only).open_directory(at(row.path), opened);
    EXPECT_EQ(judgement.verdict, row.verdict);
    // The listing must be open for a trusted directory and must stay empty for any refusal, so a
    // caller cannot read a directory that was turned down.
    EXPECT_EQ(bool(opened.listing), row.verdict == directory_verdict::trusted);
    if (row.failed != nullptr) {
        // "users" becomes the path of users in the tree, while "/tmp", which starts with a slash,
        // is compared unchanged.
        std::string failed = row.failed[0] == '/' ? row.failed : at(row.failed);
        EXPECT_EQ(judgement.failed_path, failed);
    }
    if (row.error != 0) {
        EXPECT_EQ(judgement.error, row.error);
    }
}

// The fourth column names the directory that failed, not the path asked for: users/inner and
// to-users both blame users. The loop's row leaves it null, so which of the two links gets
// reported is left open, but its ELOOP is checked.
const directory_case directory_cases[] = {
    {"RootOwned0755", "good", directory_verdict::trusted, nullptr, 0},
    {"Below", "good/inner", directory_verdict::trusted, nullptr, 0},
    {"Open0777", "open", directory_verdict::writable_by_others, "open", 0},
    {"Sticky1777", "sticky", directory_verdict::writable_by_others, "sticky", 0},
    {"GroupWritable", "group", directory_verdict::writable_by_others, "group", 0},
    {"OwnedByUser", "users", directory_verdict::not_owned_by_root, "users", 0},
    {"UserOwnedAbove", "users/inner", directory_verdict::not_owned_by_root, "users", 0},
    {"LinkToRootOwned", "to-good", directory_verdict::trusted, nullptr, 0},
    {"ChainOfLinks", "chain/inner", directory_verdict::trusted, nullptr, 0},
    {"LinkToUsers", "to-users", directory_verdict::not_owned_by_root, "users", 0},
    {"RelativeLink", "relative", directory_verdict::trusted, nullptr, 0},
    {"DotDotWalksThroughOpen", "through-open", directory_verdict::writable_by_others, "open", 0},
    {"LinkToTmp", "to-tmp", directory_verdict::writable_by_others, "/tmp", 0},
    {"Missing", "missing", directory_verdict::cannot_open, "missing", ENOENT},
    {"LinkLoop", "loop-a", directory_verdict::cannot_open, nullptr, ELOOP},
    {"NotADirectory", "plain", directory_verdict::cannot_open, "plain", ENOTDIR},
};

INSTANTIATE_TEST_SUITE_P(Cases, TrustedDirectory, testing::ValuesIn(directory_cases), case_name);

// One entry of d, judged under one policy. The same entry can appear under both policies with
// different verdicts, as "open" does: writable_by_others under root_only, readable under none.
struct file_case {
    const char *name;
    const char *entry;  // in the drop-in directory "d"
    trust_policy policy;
    file_verdict verdict;
};

class DescriptionFile : public TrustTree, public testing::WithParamInterface<file_case> {
protected:
    void SetUp() override
    {
        TrustTree::SetUp();
        if (IsSkipped())
            return;
        directory("d");
        directory("elsewhere");
        directory("open", 0777);
        file("d/good");
        file("d/open", 0666);
        file("d/users", 0644, some_user);
        file("d/twice");
        // The leading :: is needed: the fixture's own link() hides the C function and makes
        // symbolic links. The second name raises the file's link count to 2, which is what the
        // HardLinked row is about.
        ASSERT_EQ(::link(at("d/twice").c_str(), at("elsewhere/twice").c_str()), 0);
        file("elsewhere/good");
        file("open/good");
        ASSERT_EQ(mkfifo(at("d/fifo").c_str(), 0644), 0);
        // Read from d, where the link lies, so it names elsewhere/good in the tree.
        link("d/to-good", "../elsewhere/good");
        // The file behind this link is root's with mode 0644 and would pass by itself; only the
        // directory open on the way to it can cause the refusal.
        link("d/to-open", at("open/good"));
        link("d/to-device", "/dev/null");
        // stat reports this file and pagemap as regular files, so a test of the file's kind would
        // let them through. They need the verdict about the file system they lie on.
        link("d/to-environ", "/proc/self/environ");
        link("d/to-pagemap", "/proc/self/pagemap");
        link("d/dangling", "missing");
        directory("d/subdirectory");
    }
};

TEST_P(DescriptionFile, IsLookedAtBeforeItIsOpened)
{
    const file_case &row = GetParam();
    path_resolver resolver(row.policy);
    opened_directory directory;
    // The directory is opened first because the entry is then judged relative to directory.at, not
    // by its full path. Were d itself refused, the rows would say nothing about their entries.
    ASSERT_TRUE(is_trusted(resolver.open_directory(at("d"), directory)));
    open_file file;
    file_judgement judgement = judge_description_file(resolver, directory.at, row.entry, file);
    EXPECT_EQ(judgement.verdict, row.verdict);
    // A file handed back beside a refusal would mean that the entry was opened in spite of its
    // verdict.
    EXPECT_EQ(file != nullptr, row.verdict == file_verdict::readable);
    if (row.verdict == file_verdict::untrusted_directory) {
        // Holds for the one row with this verdict, to-open. A new row refused for another
        // directory would need its own expected path here.
        EXPECT_EQ(judgement.directory.failed_path, at("open"));
    }
}

const file_case file_cases[] = {
    {"RootOwned0644", "good", trust_policy::root_only, file_verdict::readable},
    {"Writable", "open", trust_policy::root_only, file_verdict::writable_by_others},
    {"OwnedByUser", "users", trust_policy::root_only, file_verdict::not_owned_by_root},
    {"HardLinked", "twice", trust_policy::root_only, file_verdict::hard_linked},
    {"Fifo", "fifo", trust_policy::root_only, file_verdict::not_regular_file},
    {"Subdirectory", "subdirectory", trust_policy::root_only, file_verdict::not_regular_file},
    {"LinkOutOfTheDirectory", "to-good", trust_policy::root_only, file_verdict::readable},
    {"LinkThroughOpenDirectory", "to-open", trust_policy::root_only,
     file_verdict::untrusted_directory},
    {"LinkToDevice", "to-device", trust_policy::root_only, file_verdict::not_regular_file},
    {"LinkToProcEnviron", "to-environ", trust_policy::root_only,
     file_verdict::on_pseudo_file_system},
    {"LinkToProcPagemap", "to-pagemap", trust_policy::root_only,
     file_verdict::on_pseudo_file_system},
    {"Dangling", "dangling", trust_policy::root_only, file_verdict::cannot_open},
    // A build tree: owner, mode, names and directories are not judged, the
    // kind of file is.
    {"UnjudgedWritable", "open", trust_policy::none, file_verdict::readable},
    {"UnjudgedHardLinked", "twice", trust_policy::none, file_verdict::readable},
    {"UnjudgedThroughOpen", "to-open", trust_policy::none, file_verdict::readable},
    {"UnjudgedProc", "to-environ", trust_policy::none, file_verdict::on_pseudo_file_system},
    {"UnjudgedFifo", "fifo", trust_policy::none, file_verdict::not_regular_file},
};

INSTANTIATE_TEST_SUITE_P(Cases, DescriptionFile, testing::ValuesIn(file_cases), case_name);

// A writer waiting on a FIFO would be released by anything that opened it
// for reading: judging the entry must leave it waiting.
TEST_F(TrustTree, LeavesAFifoWriterWaiting)
{
    directory("d");
    ASSERT_EQ(mkfifo(at("d/fifo").c_str(), 0644), 0);
    link("d/to-fifo", "fifo");
    // Has to exist before the entry is judged, and lives until the end of the test, so the same
    // writer waits through both turns of the loop.
    waiting_fifo_writer writer(at("d/fifo"));
    path_resolver resolver(trust_policy::root_only);
    opened_directory directory;
    ASSERT_TRUE(is_trusted(resolver.open_directory(at("d"), directory)));
    // The FIFO is reached once by its own name and once through a link; both must end in the same
    // verdict without an open.
    for (const char *name : {"fifo", "to-fifo"}) {
        open_file file;
        EXPECT_EQ(judge_description_file(resolver, directory.at, name, file).verdict,
                  file_verdict::not_regular_file);
    }
    EXPECT_TRUE(writer.still_waiting()) << "the writer's open was released";
}

}  // namespace

namespace {

// A staged tree anywhere, made by whoever runs the test: its top stands for
// "/", so that absolute links and ".." above it lead into it, never to the
// files beside it.
class StagedTree : public testing::Test {
protected:
    void SetUp() override
    {
        // The staged policy also refuses directories that others may write, as the open rows show.
        // With a looser umask, the tree's ordinary directories could be refused too.
        umask(022);
        scratch.write_file("tree/etc/tools", "/bin/true|Staged\n");
        // A real file beside the tree: a path that escaped would find it and come out as readable,
        // where the rows expect cannot_open.
        scratch.write_file("outside/tools", "/bin/true|Outside\n");
        fs::create_directories(scratch / "tree/usr/quarvel.d");
        fs::create_directories(scratch / "tree/open");
        ASSERT_EQ(chmod((scratch / "tree/open").c_str(), 0777), 0);
        scratch.write_file("tree/open/tools", "/bin/true|Open\n");
        for (const auto &[name, target] : links)
            ASSERT_EQ(symlink(target.c_str(), (scratch / ("tree/usr/quarvel.d/" + name)).c_str()),
                      0);
        // Fills in the resolver that the tests use, so it comes after the tree has been built.
        ASSERT_TRUE(
            is_trusted(path_resolver::open_tree(scratch / "tree", trust_policy::staged, resolver)));
    }

    // Declared before links, whose initializer uses it; members are initialized in the order of
    // their declaration.
    temporary_directory scratch;
    // The climbing targets have more ".." than the links are deep. From /usr/quarvel.d two of the
    // seven reach the top and the other five stay there, so "climbing" ends at etc/tools in the
    // tree.
    const std::vector<std::pair<std::string, std::string>> links = {
        {"absolute", "/etc/tools"},
        {"climbing", "../../../../../../../etc/tools"},
        {"to-outside", scratch / "outside/tools"},
        {"climbing-out", "../../../../../../../outside/tools"},
        {"to-open", "/open/tools"},
    };
    path_resolver resolver;
};

struct staged_case {
    const char *name;
    const char *path;  // as installed
    file_verdict verdict;
};

// Adds only the parameter. The tree can be made without root, so there is no skip to check for.
class StagedPath : public StagedTree, public testing::WithParamInterface<staged_case> {};

TEST_P(StagedPath, ResolvesWithinTheTree)
{
    const staged_case &row = GetParam();
    open_file file;
    file_judgement judgement = judge_description_file(resolver, row.path, file);
    EXPECT_EQ(judgement.verdict, row.verdict);
    // Only readable rows go on to the inode check, and they all have to end at etc/tools in the
    // tree. A readable row for another file would fail there.
    if (row.verdict != file_verdict::readable)
        return;
    struct stat staged {};
    ASSERT_EQ(stat((scratch / "tree/etc/tools").c_str(), &staged), 0);
    // The verdict alone cannot tell which file was opened; the inode number shows that it was the
    // staged one.
    EXPECT_EQ(judgement.status.st_ino, staged.st_ino) << "not the staged file";
}

// The link to-outside holds the full path of the file beside the tree. Read from the tree's top,
// that path names nothing, hence cannot_open. "/../outside/tools" becomes /outside/tools in the
// tree, which does not exist either.
const staged_case staged_cases[] = {
    {"Plain", "/etc/tools", file_verdict::readable},
    {"Relative", "etc/tools", file_verdict::readable},
    {"AbsoluteLink", "/usr/quarvel.d/absolute", file_verdict::readable},
    {"LinkClimbingAboveTheTop", "/usr/quarvel.d/climbing", file_verdict::readable},
    {"DotDotAboveTheTop", "/../../../../etc/tools", file_verdict::readable},
    {"LinkToTheFileBeside", "/usr/quarvel.d/to-outside", file_verdict::cannot_open},
    {"LinkClimbingOut", "/usr/quarvel.d/climbing-out", file_verdict::cannot_open},
    {"DotDotOut", "/../outside/tools", file_verdict::cannot_open},
    {"DirectoryOpenToOthers", "/open/tools", file_verdict::untrusted_directory},
    {"LinkIntoOpenDirectory", "/usr/quarvel.d/to-open", file_verdict::untrusted_directory},
};

INSTANTIATE_TEST_SUITE_P(Cases, StagedPath, testing::ValuesIn(staged_cases), case_name);

TEST_F(StagedTree, ShowsPathsUnderItsTop)
{
    resolved_entry entry;
    ASSERT_TRUE(is_trusted(resolver.resolve_entry("/usr/quarvel.d/absolute", entry)));
    // The parent is the directory where the link ends, not the one that holds it:
    // /usr/quarvel.d/absolute leads to /etc/tools, which gives tree/etc and the name tools.
    EXPECT_EQ(entry.parent_path, scratch / "tree/etc");
    EXPECT_EQ(entry.name, "tools");
    // The fixture makes no such file: a path can be shown under the top without existing.
    EXPECT_EQ(resolver.shown("/usr/sbin/tool"), scratch / "tree/usr/sbin/tool");
}

TEST(StagedTreeTop, MissingOrNoDirectoryIsRefused)
{
    temporary_directory scratch;
    scratch.write_file("file", "");
    for (const char *name : {"missing", "file"}) {
        // A new resolver for each name, so that in_tree() cannot be answered by what an earlier
        // turn left.
        path_resolver resolver;
        directory_judgement judgement =
            path_resolver::open_tree(scratch / name, trust_policy::staged, resolver);
        EXPECT_EQ(judgement.verdict, directory_verdict::cannot_open) << name;
        EXPECT_FALSE(resolver.in_tree()) << name;
    }
    // An empty path names no tree, not the working directory.
    path_resolver resolver;
    directory_judgement judgement = path_resolver::open_tree("", trust_policy::staged, resolver);
    EXPECT_EQ(judgement.verdict, directory_verdict::cannot_open);
    EXPECT_EQ(judgement.error, ENOENT);
    EXPECT_FALSE(resolver.in_tree());
}

// Root reading for another user: each case makes one way to a file of
// root's, and says whether root may quote it.
struct reach_case {
    const char *name;
    const char *path;  // below the tree
    file_verdict verdict;
};

// Makes pairs that differ in one point, such as the owner of a link or of an entry, so that a
// verdict can be traced to that point.
class RootReach : public TrustTree, public testing::WithParamInterface<reach_case> {
protected:
    void SetUp() override
    {
        TrustTree::SetUp();
        if (IsSkipped())
            return;
        directory("roots");
        // Mode 0600: only root can read it, so quoting it to another user would show text that
        // user could not read alone.
        file("roots/tools", 0600);
        directory("users", 0755, some_user);
        // The file is root's, but its directory belongs to some_user, who can put another file in
        // its place.
        file("users/tools");
        directory("sticky", 01777);
        // In a sticky directory, other users can neither remove nor rename an entry of root's, so
        // this one counts although the directory is open to everyone. The next entry differs only
        // in its owner.
        file("sticky/roots");
        file("sticky/users", 0644, some_user);
        directory("open", 0777);
        file("open/tools");
        link("roots-link", "roots/tools");
        link("users-link", "roots/tools");
        // lchown changes the link itself. chown would follow it and give roots/tools to some_user,
        // which would spoil the rows that expect root's file there.
        ASSERT_EQ(lchown(at("users-link").c_str(), some_user, 0), 0);
        link("sticky/users-link", at("roots/tools"));
        ASSERT_EQ(lchown(at("sticky/users-link").c_str(), some_user, 0), 0);
    }
};

TEST_P(RootReach, QuotesOnlyWhatNoOtherUserLeadsTo)
{
    const reach_case &row = GetParam();
    open_file file;
    // Here the whole path is judged in one call, so the directories on the way are part of the
    // verdict.
    file_judgement judgement =
        judge_description_file(path_resolver(trust_policy::root_reach), at(row.path), file);
    EXPECT_EQ(judgement.verdict, row.verdict);
    EXPECT_EQ(file != nullptr, row.verdict == file_verdict::readable);
}

// roots-link and users-link have the same target and differ only in the link's owner. open/tools
// is refused where sticky/roots is not: without the sticky bit, anyone may replace root's entry.
const reach_case reach_cases[] = {
    {"RootsOwn", "roots/tools", file_verdict::readable},
    {"ThroughRootsLink", "roots-link", file_verdict::readable},
    {"InUsersDirectory", "users/tools", file_verdict::untrusted_directory},
    {"RootsEntryOfSticky", "sticky/roots", file_verdict::readable},
    {"UsersEntryOfSticky", "sticky/users", file_verdict::untrusted_directory},
    {"UsersLink", "users-link", file_verdict::untrusted_directory},
    {"UsersLinkInSticky", "sticky/users-link", file_verdict::untrusted_directory},
    {"InOpenDirectory", "open/tools", file_verdict::untrusted_directory},
};

INSTANTIATE_TEST_SUITE_P(Cases, RootReach, testing::ValuesIn(reach_cases), case_name);

}  // namespace
