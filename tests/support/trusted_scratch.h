// A place for test files that root may trust, as setup asks of the
// directories it reads: below /tmp (1777) nothing is.
#pragma once

#include <string>

// Run as root, a tmpfs of mode 0755 at /mnt in a mount namespace of the
// test process's own, made on the first call; empty where that cannot be
// (not root, or no namespace), with the reason in why_not.
const std::string &trusted_scratch(std::string *why_not = nullptr);
