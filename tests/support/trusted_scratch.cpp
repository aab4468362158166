// Makes the test process a private /mnt that root may trust.
#include "trusted_scratch.h"

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

struct scratch {
    std::string path;
    std::string why_not;
};

std::string failed(const char *what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

// Whether the mount at /mnt is shared with another namespace, by the
// optional fields of its line in mountinfo ("shared:N").
bool mnt_is_shared(std::string *why_not)
{
    std::ifstream mounts("/proc/self/mountinfo");
    if (!mounts) {
        *why_not = "no /proc/self/mountinfo to tell whether /mnt stays private";
        return true;
    }
    std::string line;
    while (std::getline(mounts, line)) {
        // The mount point is the fifth field; the optional fields follow
        // the sixth, up to "-".
        std::istringstream fields(line);
        std::string field;
        for (int i = 0; i < 5; ++i)
            fields >> field;
        if (field != "/mnt")
            continue;
        fields >> field;
        bool shared = false;
        while (fields >> field && field != "-")
            shared = shared || field.starts_with("shared:");
        if (shared)
            *why_not = "a mount here would be seen outside: in a chroot on a shared mount,"
                       " / cannot be made private";
        return shared;
    }
    *why_not = "the tmpfs at /mnt is missing from /proc/self/mountinfo";
    return true;
}

scratch make_scratch()
{
    if (geteuid() != 0)
        return {"", "not run as root"};
    // The namespace is the process's own: /mnt elsewhere stays as it is.
    if (unshare(CLONE_NEWNS) != 0)
        return {"", failed("no mount namespace")};
    // In a chroot / is no mount point, and EINVAL says so: the mount that
    // holds it stays as it is, and the tmpfs is taken away again at once
    // should it be shared, which takes its copies outside with it.
    bool in_chroot = false;
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        if (errno != EINVAL)
            return {"", failed("no private mounts")};
        in_chroot = true;
    }
    if (mount("quarvel-test", "/mnt", "tmpfs", 0, "mode=0755") != 0)
        return {"", failed("no private /mnt")};
    std::string why_not;
    if (in_chroot && mnt_is_shared(&why_not)) {
        umount2("/mnt", MNT_DETACH);
        return {"", why_not};
    }
    return {"/mnt", ""};
}

}  // namespace

const std::string &trusted_scratch(std::string *why_not)
{
    static const scratch made = make_scratch();
    if (why_not != nullptr)
        *why_not = made.why_not;
    return made.path;
}
