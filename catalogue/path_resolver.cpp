// Resolves paths one component at a time, from "/" or from the top of a
// tree, judging each directory and link on the descriptor it was opened as.
#include "path_resolver.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace {

// The components of path, last first, so that the next one is at the back.
void push_components(const std::string &path, std::vector<std::string> &pending)
{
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

// The path of an entry as reached, for what is reported.
std::string joined(const std::string &directory, const std::string &name)
{
    if (directory.empty())
        return name;
    return directory.back() == '/' ? directory + name : directory + "/" + name;
}

std::string parent_of(const std::string &path)
{
    std::size_t slash = path.rfind('/');
    if (slash == 0)
        return "/";
    if (slash == std::string::npos)
        return path.empty() ? ".." : path + "/..";
    return path.substr(0, slash);
}

directory_judgement refused(const std::string &path, int error)
{
    directory_judgement judgement;
    judgement.verdict = directory_verdict::cannot_open;
    judgement.failed_path = path;
    judgement.error = error;
    return judgement;
}

directory_judgement failed(directory_verdict verdict, trust_policy policy, const std::string &path,
                           const struct stat &status)
{
    directory_judgement judgement;
    judgement.verdict = verdict;
    judgement.policy = policy;
    judgement.failed_path = path;
    judgement.owner = status.st_uid;
    judgement.mode = status.st_mode & 07777;
    return judgement;
}

bool others_may_write(const struct stat &status)
{
    return (status.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

}  // namespace

// One resolution: where it stands, and what is left to walk.
class path_walk {
public:
    explicit path_walk(const path_resolver &resolver) : resolver_(resolver) {}

    // Stands where path begins: the top for an absolute path or within a
    // tree, else the working directory.
    directory_judgement start_for(const std::string &path);
    void start_at(const walk_position &from) { position_ = from; }
    // Walks path from where the walk stands. With stop_before_last, the
    // last component that is no link, ".", ".." or empty is left unwalked
    // and given in last.
    directory_judgement walk(const std::string &path, bool stop_before_last, std::string &last);
    // Walks all of path, to the directory it names.
    directory_judgement walk_through(const std::string &path)
    {
        std::string last;
        return walk(path, false, last);
    }

    walk_position &position() { return position_; }
    std::string shown(const std::string &path) const { return resolver_.shown(path); }

private:
    directory_judgement start_at_top();
    directory_judgement judge_directory(const struct stat &status, const std::string &path,
                                        bool &shared_sticky) const;
    directory_judgement judge_entry(const struct stat &status, const std::string &path) const;
    directory_judgement enter(unique_fd next, const std::string &path);
    directory_judgement go_up();
    directory_judgement step(const std::string &name, std::vector<std::string> &pending);
    directory_judgement follow(int link_fd, const std::string &path,
                               std::vector<std::string> &pending);

    const path_resolver &resolver_;
    walk_position position_;
    bool from_working_directory_ = false;
    int links_followed_ = 0;
};

directory_judgement path_walk::judge_directory(const struct stat &status, const std::string &path,
                                               bool &shared_sticky) const
{
    shared_sticky = false;
    switch (resolver_.policy()) {
    case trust_policy::none:
    case trust_policy::root_links:
        break;
    case trust_policy::staged:
        if (others_may_write(status))
            return failed(directory_verdict::writable_by_others, resolver_.policy(), shown(path),
                          status);
        break;
    case trust_policy::root_only:
    case trust_policy::root_reach:
        if (status.st_uid != 0)
            return failed(directory_verdict::not_owned_by_root, resolver_.policy(), shown(path),
                          status);
        if (!others_may_write(status))
            break;
        if (resolver_.policy() == trust_policy::root_reach && (status.st_mode & S_ISVTX) != 0)
            shared_sticky = true;
        else
            return failed(directory_verdict::writable_by_others, resolver_.policy(), shown(path),
                          status);
        break;
    }
    return {};
}

// For root_reach, a link must be root's, and so must any entry of a
// directory that others may write, sticky or not.
directory_judgement path_walk::judge_entry(const struct stat &status, const std::string &path) const
{
    if (status.st_uid == 0)
        return {};
    if (resolver_.policy() == trust_policy::root_links && S_ISLNK(status.st_mode))
        return failed(directory_verdict::not_owned_by_root, resolver_.policy(), shown(path),
                      status);
    if (resolver_.policy() != trust_policy::root_reach)
        return {};
    if (S_ISLNK(status.st_mode) || position_.levels.back().shared_sticky)
        return failed(directory_verdict::not_owned_by_root, resolver_.policy(), shown(path),
                      status);
    return {};
}

// Judges the directory just opened as next and, when it passes, stands in it.
directory_judgement path_walk::enter(unique_fd next, const std::string &path)
{
    struct stat status;
    if (fstat(next.get(), &status) != 0)
        return refused(shown(path), errno);
    if (!S_ISDIR(status.st_mode))
        return refused(shown(path), ENOTDIR);
    bool shared_sticky = false;
    directory_judgement judgement = judge_directory(status, path, shared_sticky);
    if (!is_trusted(judgement))
        return judgement;
    position_.levels.push_back({std::make_shared<const unique_fd>(std::move(next)), shared_sticky});
    position_.path = path;
    return {};
}

directory_judgement path_walk::start_at_top()
{
    position_.levels.clear();
    from_working_directory_ = false;
    if (resolver_.tree_ != nullptr) {
        // The tree's top stands for "/", which the tree does not install.
        position_.levels.push_back({resolver_.tree_, false});
        // GCC 12 warns wrongly (-Wrestrict) of an assignment of "/" here.
        position_.path.assign(1, '/');
        return {};
    }
    unique_fd top(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!top)
        return refused("/", errno);
    return enter(std::move(top), "/");
}

directory_judgement path_walk::start_for(const std::string &path)
{
    if (resolver_.tree_ != nullptr || (!path.empty() && path[0] == '/'))
        return start_at_top();
    if (resolver_.policy() == trust_policy::none) {
        // Nothing above the working directory is judged: it need not be
        // reachable from "/".
        unique_fd here(open(".", O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!here)
            return refused(".", errno);
        position_.levels = {{std::make_shared<const unique_fd>(std::move(here)), false}};
        position_.path.clear();
        from_working_directory_ = true;
        return {};
    }
    // Every directory from "/" down to the working directory is judged.
    std::vector<char> here(PATH_MAX + 1);
    if (getcwd(here.data(), here.size()) == nullptr)
        return refused(path, errno);
    directory_judgement judgement = start_at_top();
    if (is_trusted(judgement))
        judgement = walk_through(here.data());
    return judgement;
}

// ".." goes back the way the walk came, and stays at the top: "/.." is "/",
// as the top of a tree is its "/".
directory_judgement path_walk::go_up()
{
    if (position_.levels.size() > 1) {
        position_.levels.pop_back();
        position_.path = parent_of(position_.path);
        return {};
    }
    if (!from_working_directory_)
        return {};
    unique_fd up(openat(fd_of(position_), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!up)
        return refused(parent_of(position_.path), errno);
    position_.levels.front().directory = std::make_shared<const unique_fd>(std::move(up));
    position_.path = parent_of(position_.path);
    return {};
}

// Puts the target of the link open as link_fd in front of what is left.
directory_judgement path_walk::follow(int link_fd, const std::string &path,
                                      std::vector<std::string> &pending)
{
    if (++links_followed_ > most_links_followed)
        return refused(shown(path), ELOOP);
    std::vector<char> target(PATH_MAX + 1);
    ssize_t length = readlinkat(link_fd, "", target.data(), target.size());
    if (length < 0)
        return refused(shown(path), errno);
    if (static_cast<std::size_t>(length) == target.size())
        return refused(shown(path), ENAMETOOLONG);
    std::string text(target.data(), static_cast<std::size_t>(length));
    push_components(text, pending);
    if (!text.empty() && text[0] == '/')
        return start_at_top();
    return {};
}

directory_judgement path_walk::step(const std::string &name, std::vector<std::string> &pending)
{
    if (name == ".")
        return {};
    if (name == "..")
        return go_up();
    std::string path = joined(position_.path, name);
    unique_fd next(openat(fd_of(position_), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!next)
        return refused(shown(path), errno);
    struct stat status;
    if (fstat(next.get(), &status) != 0)
        return refused(shown(path), errno);
    directory_judgement judgement = judge_entry(status, path);
    if (!is_trusted(judgement))
        return judgement;
    if (S_ISLNK(status.st_mode))
        return follow(next.get(), path, pending);
    return enter(std::move(next), path);
}

directory_judgement path_walk::walk(const std::string &path, bool stop_before_last,
                                    std::string &last)
{
    std::vector<std::string> pending;
    push_components(path, pending);
    last.assign(1, '.');  // a path that ends in a directory
    while (!pending.empty()) {
        std::string name = std::move(pending.back());
        pending.pop_back();
        if (stop_before_last && pending.empty() && name != "." && name != "..") {
            struct stat status;
            bool is_link =
                fstatat(fd_of(position_), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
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

path_resolver::path_resolver(trust_policy policy) : policy_(policy) {}

directory_judgement path_resolver::open_tree(const std::string &path, trust_policy policy,
                                             path_resolver &resolver)
{
    // An empty path names no tree, as it names no file to the kernel: not
    // the working directory.
    if (path.empty())
        return refused(path, ENOENT);
    opened_directory top;
    path_resolver system(geteuid() == 0 ? trust_policy::root_links : trust_policy::none);
    directory_judgement judgement = system.open_directory(path, top);
    if (!is_trusted(judgement))
        return judgement;
    path_resolver tree(policy);
    tree.tree_ = top.at.levels.back().directory;
    tree.tree_shown_ = path;
    while (tree.tree_shown_.size() > 1 && tree.tree_shown_.back() == '/')
        tree.tree_shown_.pop_back();
    resolver = std::move(tree);
    return judgement;
}

path_resolver path_resolver::with_policy(trust_policy policy) const
{
    path_resolver other = *this;
    other.policy_ = policy;
    return other;
}

std::string path_resolver::shown(const std::string &path) const
{
    if (tree_ == nullptr)
        return path;
    if (path.empty() || path == "/")
        return tree_shown_;
    std::string from_top = path.front() == '/' ? path : "/" + path;
    return tree_shown_ == "/" ? from_top : tree_shown_ + from_top;
}

directory_judgement path_resolver::open_directory(const std::string &path,
                                                  opened_directory &directory) const
{
    path_walk walk(*this);
    directory_judgement judgement = walk.start_for(path);
    if (is_trusted(judgement))
        judgement = walk.walk_through(path);
    if (!is_trusted(judgement))
        return judgement;
    // A descriptor opened with O_PATH cannot list; the directory's own "."
    // is the directory judged.
    unique_fd listing(openat(fd_of(walk.position()), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!listing)
        return refused(shown(walk.position().path), errno);
    directory.listing = std::move(listing);
    directory.at = std::move(walk.position());
    return judgement;
}

// Walks path from where walk stands to its last component, into entry.
directory_judgement walk_to_entry(path_walk &walk, directory_judgement judgement,
                                  const std::string &path, resolved_entry &entry)
{
    std::string last;
    if (is_trusted(judgement))
        judgement = walk.walk(path, true, last);
    if (!is_trusted(judgement))
        return judgement;
    entry.parent_path = walk.shown(walk.position().path);
    entry.parent = std::move(walk.position());
    entry.name = last;
    return judgement;
}

directory_judgement path_resolver::resolve_entry(const std::string &path,
                                                 resolved_entry &entry) const
{
    path_walk walk(*this);
    directory_judgement judgement = walk.start_for(path);
    return walk_to_entry(walk, judgement, path, entry);
}

directory_judgement path_resolver::resolve_entry(const walk_position &from, const std::string &path,
                                                 resolved_entry &entry) const
{
    path_walk walk(*this);
    directory_judgement judgement;
    if (!path.empty() && path[0] == '/')
        judgement = walk.start_for(path);
    else
        walk.start_at(from);
    return walk_to_entry(walk, judgement, path, entry);
}

directory_judgement path_resolver::judge_last(const resolved_entry &entry,
                                              const struct stat &status) const
{
    if (policy_ != trust_policy::root_reach || status.st_uid == 0 ||
        !entry.parent.levels.back().shared_sticky)
        return {};
    return failed(directory_verdict::not_owned_by_root, policy_,
                  shown(joined(entry.parent.path, entry.name)), status);
}

namespace {

// The status of the entry resolved, after judgement.
bool status_of_entry(const directory_judgement &judgement, const resolved_entry &entry,
                     struct stat &status)
{
    if (!is_trusted(judgement)) {
        errno = judgement.verdict == directory_verdict::cannot_open ? judgement.error : EACCES;
        return false;
    }
    if (fstatat(fd_of(entry.parent), entry.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    if (S_ISLNK(status.st_mode)) {
        errno = ELOOP;  // a link put in place while resolving
        return false;
    }
    return true;
}

}  // namespace

bool path_resolver::status_of(const std::string &path, struct stat &status) const
{
    resolved_entry entry;
    directory_judgement judgement = resolve_entry(path, entry);
    return status_of_entry(judgement, entry, status);
}

bool path_resolver::status_of(const walk_position &from, const std::string &path,
                              struct stat &status) const
{
    resolved_entry entry;
    directory_judgement judgement = resolve_entry(from, path, entry);
    return status_of_entry(judgement, entry, status);
}
