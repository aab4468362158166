// What setup gathers from drop-in directories that root may or may not
// trust, and from entries that lead to what is no description file.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "case_name.h"
#include "tool_catalogue.h"
#include "trusted_tree.h"

namespace {

// Builds drop-in directories in a temporary tree, changes their owners, modes or links, and
// compares the tool names gathered from them with what root may trust. The parameterised cases
// vary the directory and the way to it; the two tests after them keep a good directory and add
// entries that must not be read. A plain file naming "Listed" shows whether the directory itself
// was read. The tree has to be complete before names() loads it.
constexpr uid_t some_user = 1000;

class DropInTrust : public trusted_tree {
public:
    // The cases' makers build the tree through these.
    using trusted_tree::at;

    // A directory holding one description file, "tools", naming name.
    void drop_in(const std::string &directory, const std::string &name) const
    {
        base->write_file(directory + "/tools", "/bin/true|" + name + "\n");
    }

    // The names gathered from the one directory.
    std::vector<std::string> names(const std::string &directory) const
    {
        std::vector<std::string> found;
        for (const tool_entry &entry : load_tool_catalogue_from({at(directory)}))
            found.push_back(entry.name);
        return found;
    }
};

struct directory_case {
    const char *name;
    // The makers capture nothing, so they convert to this plain pointer and get the tree as their
    // argument.
    void (*make)(const DropInTrust &tree);
    bool listed;
};

// ASSERT_EQ needs a function that returns void, and on failure it leaves only this helper: the
// maker that called it goes on.
void set_mode(const std::string &path, mode_t mode)
{
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
}
void set_owner(const std::string &path, uid_t owner)
{
    ASSERT_EQ(chown(path.c_str(), owner, 0), 0);
}
void link_to(const std::string &target, const std::string &path)
{
    ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0);
}

class DropInDirectory : public DropInTrust, public testing::WithParamInterface<directory_case> {};

// Each maker leaves the drop-in directory at "d", holding a tool "Listed".
const directory_case directory_cases[] = {
    {"RootOwned0755", [](const DropInTrust &t) { t.drop_in("d", "Listed"); }, true},
    {"Mode0777",
     [](const DropInTrust &t) {
         t.drop_in("d", "Listed");
         set_mode(t.at("d"), 0777);
     },
     false},
    {"Mode1777",
     [](const DropInTrust &t) {
         t.drop_in("d", "Listed");
         // The sticky bit stops others from removing files here but not from adding them, so the
         // directory counts as open to all.
         set_mode(t.at("d"), 01777);
     },
     false},
    {"OwnedByUser",
     [](const DropInTrust &t) {
         t.drop_in("d", "Listed");
         set_owner(t.at("d"), some_user);
     },
     false},
    {"DirectoryAboveOwnedByUser",
     [](const DropInTrust &t) {
         t.drop_in("above/d", "Listed");
         // "d" leads to a directory that is root's own, but the owner of "above" could rename that
         // one and put another in its place.
         set_owner(t.at("above"), some_user);
         link_to(t.at("above/d"), t.at("d"));
     },
     false},
    {"LinkToUsersDirectory",
     [](const DropInTrust &t) {
         t.drop_in("users", "Listed");
         set_owner(t.at("users"), some_user);
         // A relative target is resolved from the directory that holds the link, so this names the
         // sibling of "d".
         link_to("users", t.at("d"));
     },
     false},
    {"LinkToRootOwned0755",
     [](const DropInTrust &t) {
         t.drop_in("roots", "Listed");
         link_to(t.at("roots"), t.at("d"));
     },
     true},
};

TEST_P(DropInDirectory, IsListedOnlyWhenRootMayTrustTheWayToIt)
{
    GetParam().make(*this);
    std::vector<std::string> expected;
    if (GetParam().listed)
        expected.emplace_back("Listed");
    EXPECT_EQ(names("d"), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, DropInDirectory, testing::ValuesIn(directory_cases), case_name);

TEST_F(DropInTrust, PassesOverHardLinksDevicesAndTheKernelsFiles)
{
    drop_in("d", "Listed");
    base->write_file("d/twice", "/bin/true|Hard linked\n");
    // The second name lies outside "d" and raises the file's link count to 2, though its line is a
    // valid one.
    ASSERT_EQ(link(at("d/twice").c_str(), at("twice-elsewhere").c_str()), 0);
    link_to("/dev/zero", at("d/zero"));
    link_to("/dev/ptmx", at("d/ptmx"));
    link_to("/proc/self/pagemap", at("d/pagemap"));
    // A process whose environment holds a line that would describe a tool.
    pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        char *const argv[] = {const_cast<char *>("sleep"), const_cast<char *>("30"), nullptr};
        // The line feed after "X=" puts the tool on a line of its own, so reading this environment
        // as a description file would list it.
        char *const envp[] = {const_cast<char *>("X=\n/bin/true|From the environment\n"), nullptr};
        execve("/bin/sleep", argv, envp);
        // Reached only where execve fails; the child must not go on into the test's own code.
        _exit(127);
    }
    // Until execve has run, the child's environ still shows the environment of the test.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    link_to("/proc/" + std::to_string(holder) + "/environ", at("d/environ"));
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(names("d"), std::vector<std::string>{"Listed"});
    // The bound also lies well below the 30 seconds of the sleep, so the holder is still alive
    // while the directory is read.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    kill(holder, SIGKILL);
    int status = 0;
    waitpid(holder, &status, 0);
}

// Opening a FIFO for reading would release a writer waiting on it.
TEST_F(DropInTrust, LeavesTheWriterOfAFifoWaiting)
{
    drop_in("d", "Listed");
    std::string fifo = at("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    // The FIFO itself lies outside "d", so only following this link could reach it.
    link_to(fifo, at("d/fifo"));
    waiting_fifo_writer writer(fifo);
    EXPECT_EQ(names("d"), std::vector<std::string>{"Listed"});
    EXPECT_TRUE(writer.still_waiting()) << "the writer's open was released";
}

}  // namespace
