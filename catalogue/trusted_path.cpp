// Resolves paths one component at a time, from "/" or from an open
// directory, judging each directory on the descriptor it was opened as.
#include "trusted_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <vector>

namespace {

// The components of path, last first, so that the next one is at the back.
void push_components(const std::string &path, std::vector<std::string> &pending)
{
    // Scans from the end, so the vector comes out reversed, and empty parts between or after
    // slashes are dropped. "/a//b" pushes "b" (end 5, begin 4), nothing for the empty part (end 3,
    // begin 3), then "a". An absolute path leaves no trace of its leading slash, so callers test
    // for it themselves.
    std::size_t end = path.size();
    while (end > 0) {
        std::size_t slash = path.rfind('/', end - 1);
        std::size_t begin = slash == std::string::npos ? 0 : slash + 1;
        if (end > begin)
            pending.push_back(path.substr(begin, end - begin));
        if (slash == std::string::npos)
            break;
        end = slash;
    }
}

std::string joined(const std::string &directory, const std::string &name)
{
    if (directory.empty())
        return name;
    return directory == "/" ? "/" + name : directory + "/" + name;
}

// Works on the text alone: "/usr/lib" gives "/usr", while "/usr" and "/" both give "/". A bare
// "sub" has no slash to cut at and becomes "sub/..". The result only names a directory; the
// directory itself is reached through descriptors.
std::string parent_of(const std::string &path)
{
    std::size_t slash = path.rfind('/');
    if (slash == 0)
        return "/";
    if (slash == std::string::npos)
        return path.empty() ? ".." : path + "/..";
    return path.substr(0, slash);
}

// One resolution: where it stands, and what is left to walk.
class path_walk {
public:
    explicit path_walk(bool judge_owner_and_mode) : judge_(judge_owner_and_mode) {}

    directory_judgement start_at_root();
    directory_judgement start_at(int directory_fd, const std::string &directory_path);
    // Walks path from where the walk stands. With stop_before_last, the
    // last component that is no link, ".", ".." or empty is left unwalked
    // and given in last.
    directory_judgement walk(const std::string &path, bool stop_before_last, std::string &last);

    // Where the walk stands: the directory, and its path as reached.
    unique_fd &current() { return current_; }
    const std::string &reached() const { return reached_; }

private:
    directory_judgement enter(unique_fd next, const std::string &path);
    directory_judgement step(const std::string &name, std::vector<std::string> &pending);
    directory_judgement follow(int link_fd, const std::string &at, const std::string &name,
                               std::vector<std::string> &pending);

    // current_ and reached_ change together, only in enter and only after the directory has
    // passed, so a refusal leaves the walk where it stood.
    unique_fd current_;
    std::string reached_;
    bool judge_;
    // Counted over the whole resolution, not per component, so links that lead to each other run
    // into the limit.
    int links_followed_ = 0;
};

directory_judgement refused(const std::string &path, int error)
{
    directory_judgement judgement;
    judgement.verdict = directory_verdict::cannot_open;
    judgement.failed_path = path;
    judgement.error = error;
    return judgement;
}

// Judges the directory just opened as next and, when it passes, stands in it.
directory_judgement path_walk::enter(unique_fd next, const std::string &path)
{
    struct stat status;
    if (fstat(next.get(), &status) != 0)
        return refused(path, errno);
    // step opens components without O_DIRECTORY, since they may be links, so a regular file in the
    // middle of a path gets as far as this test.
    if (!S_ISDIR(status.st_mode))
        return refused(path, ENOTDIR);
    directory_judgement judgement;
    judgement.owner = status.st_uid;
    judgement.mode = status.st_mode & 07777;
    // Ownership is tested first, so a directory that fails on both counts is reported for its
    // owner. A root-owned directory of mode 01777 is still refused: the sticky bit is kept in mode
    // but plays no part in the test.
    if (judge_ && status.st_uid != 0)
        judgement.verdict = directory_verdict::not_owned_by_root;
    else if (judge_ && (status.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        judgement.verdict = directory_verdict::writable_by_others;
    if (!is_trusted(judgement)) {
        judgement.failed_path = path;
        return judgement;
    }
    current_ = std::move(next);
    reached_ = path;
    return {};
}

directory_judgement path_walk::start_at_root()
{
    unique_fd root(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!root)
        return refused("/", errno);
    return enter(std::move(root), "/");
}

directory_judgement path_walk::start_at(int directory_fd, const std::string &directory_path)
{
    // Opening "." gives the walk a descriptor of its own; the caller's directory_fd is neither
    // taken over nor closed.
    unique_fd start(openat(directory_fd, ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!start)
        return refused(directory_path, errno);
    return enter(std::move(start), directory_path);
}

// Puts the target of the link open as link_fd in front of what is left.
directory_judgement path_walk::follow(int link_fd, const std::string &at, const std::string &name,
                                      std::vector<std::string> &pending)
{
    // The count is raised before the test, so 40 links are followed and the 41st gives ELOOP.
    if (++links_followed_ > most_links_followed)
        return refused(joined(at, name), ELOOP);
    std::vector<char> target(PATH_MAX + 1);
    // The empty name reads the link that link_fd itself is open on, so a link swapped in under the
    // same name meanwhile is not read instead.
    ssize_t length = readlinkat(link_fd, "", target.data(), target.size());
    if (length < 0)
        return refused(joined(at, name), errno);
    // readlinkat cuts a long target without saying so. The buffer has one byte more than PATH_MAX,
    // and a completely filled one is taken as possibly cut.
    if (static_cast<std::size_t>(length) == target.size())
        return refused(joined(at, name), ENAMETOOLONG);
    std::string text(target.data(), static_cast<std::size_t>(length));
    // With "x" still to walk, a link to "usr/lib" leaves x, lib, usr in the vector, so usr is
    // walked next, then lib, then x.
    push_components(text, pending);
    // An absolute target starts again at "/", which is judged anew. A relative one needs no move,
    // because the walk still stands in the directory that holds the link.
    if (!text.empty() && text[0] == '/')
        return start_at_root();
    return {};
}

directory_judgement path_walk::step(const std::string &name, std::vector<std::string> &pending)
{
    if (name == ".")
        return {};
    if (name == "..") {
        // The parent is opened from the current descriptor and judged like any other directory,
        // even if the walk came through it before.
        unique_fd up(openat(current_.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!up)
            return refused(parent_of(reached_), errno);
        return enter(std::move(up), parent_of(reached_));
    }
    std::string path = joined(reached_, name);
    // With O_PATH, O_NOFOLLOW opens a link itself instead of failing, which lets fstat tell a link
    // from a directory on the same descriptor.
    unique_fd next(openat(current_.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!next)
        return refused(path, errno);
    struct stat status;
    if (fstat(next.get(), &status) != 0)
        return refused(path, errno);
    if (S_ISLNK(status.st_mode))
        return follow(next.get(), reached_, name, pending);
    return enter(std::move(next), path);
}

directory_judgement path_walk::walk(const std::string &path, bool stop_before_last,
                                    std::string &last)
{
    std::vector<std::string> pending;
    push_components(path, pending);
    last.assign(1, '.');  // a path that ends in a directory
    while (!pending.empty()) {
        // The name is moved out before step runs, because following a link pushes onto pending.
        std::string name = std::move(pending.back());
        pending.pop_back();
        if (stop_before_last && pending.empty() && name != "." && name != "..") {
            struct stat status;
            // A name that cannot be examined, such as a missing one, counts as no link and is
            // handed back in last. A final link is stepped through instead, and its target's last
            // component then meets this same test: "tool" linking to "../real/x" ends in real with
            // last "x".
            bool is_link =
                fstatat(current_.get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISLNK(status.st_mode);
            if (!is_link) {
                last = name;
                return {};
            }
        }
        directory_judgement judgement = step(name, pending);
        if (!is_trusted(judgement))
            return judgement;
    }
    return {};
}

// The path from "/": a relative one is taken from the working directory.
std::string absolute(const std::string &path, int &error)
{
    if (!path.empty() && path[0] == '/')
        return path;
    std::vector<char> here(PATH_MAX + 1);
    if (getcwd(here.data(), here.size()) == nullptr) {
        error = errno;
        return {};
    }
    // An empty path yields the working directory with a slash after it, which walks to that
    // directory. An empty result therefore means that getcwd failed.
    return joined(here.data(), path);
}

}  // namespace

directory_judgement open_directory_resolved(const std::string &path, bool judge_owner_and_mode,
                                            unique_fd &directory)
{
    int error = 0;
    std::string from_root = absolute(path, error);
    if (from_root.empty())
        return refused(path, error);
    path_walk walk(judge_owner_and_mode);
    directory_judgement judgement = walk.start_at_root();
    if (is_trusted(judgement)) {
        std::string last;
        judgement = walk.walk(from_root, false, last);
    }
    if (!is_trusted(judgement))
        return judgement;
    // A descriptor opened with O_PATH cannot list; the directory's own "."
    // is the directory judged.
    unique_fd listing(openat(walk.current().get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!listing)
        return refused(walk.reached(), errno);
    // Assigned only after everything has passed, so on any refusal the caller's descriptor stays
    // as it was.
    directory = std::move(listing);
    return judgement;
}

directory_judgement open_trusted_directory(const std::string &path, unique_fd &directory)
{
    return open_directory_resolved(path, true, directory);
}

directory_judgement resolve_entry(int directory_fd, const std::string &directory_path,
                                  const std::string &path, bool judge_owner_and_mode,
                                  resolved_entry &entry)
{
    path_walk walk(judge_owner_and_mode);
    // For a relative path judging begins at directory_fd itself; the directories above it are
    // judged only if ".." or an absolute link leads through them.
    directory_judgement judgement = !path.empty() && path[0] == '/'
                                        ? walk.start_at_root()
                                        : walk.start_at(directory_fd, directory_path);
    std::string last;
    if (is_trusted(judgement))
        judgement = walk.walk(path, true, last);
    if (!is_trusted(judgement))
        return judgement;
    // The walk gives up its descriptor here and must not be walked further; its path is a separate
    // string and can still be read. What entry.name refers to has not been opened or judged, and
    // may not exist.
    entry.parent = std::move(walk.current());
    entry.parent_path = walk.reached();
    entry.name = last;
    return judgement;
}
