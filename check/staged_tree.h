// Paths of a staged tree as they will be once it is installed: a link in
// the tree that names an absolute path leads to that path in the tree.
#pragma once

#include <string>

// Whether path, absolute as installed, names under root a regular file
// that root may run: one with an execute bit. The owner is not judged, as
// the packaging tools give the files to root.
bool staged_executable(const std::string &root, const std::string &path);
