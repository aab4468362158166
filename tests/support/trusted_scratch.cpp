// Makes the test process a private /mnt that root may trust.
#include "trusted_scratch.h"

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

struct scratch {
    std::string path;
    std::string why_not;
};

scratch make_scratch()
{
    if (geteuid() != 0)
        return {"", "not run as root"};
    // The namespace is the process's own: /mnt elsewhere stays as it is.
    if (unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("quarvel-test", "/mnt", "tmpfs", 0, "mode=0755") != 0)
        return {"", std::string("no private /mnt: ") + std::strerror(errno)};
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
