// Where quarvel-check reads: each operand resolved as setup will reach it
// once installed, the staged tree, the drop-in directories, and the
// programs that commands name.
#pragma once

#include <string>

#include "path_resolver.h"

// One operand, resolved: how it is read and how it is shown.
struct check_operand {
    path_resolver resolver;
    std::string path;  // as the resolver takes it
    bool is_directory = false;
    std::string shown_as;  // the name the report keeps for a file; empty for its path
    // The name of the file in the second drop-in directory whose place it
    // takes once installed; empty when it lies in a drop-in directory.
    std::string replaces;
};

// A file or directory named by the user. One that leads into a drop-in
// directory, by a link or through linked directories, is resolved there as
// setup resolves it; any other as it will be once installed. In a staged
// tree, the operand names a file or directory as installed.
check_operand resolve_operand(const std::string &operand, const path_resolver &tree);

// How the drop-in directories are read: in the staged tree when there is
// one, else as setup reads them.
path_resolver drop_in_resolver(const path_resolver &tree);

// Opens the staged tree at path into tree, as it will be once installed
// ("/" is the running system itself); after a failure, the judgement says
// why.
directory_judgement open_staged_tree(const std::string &path, path_resolver &tree);

// The program a command names in a staged tree, as shown: the whole command
// or its program part; empty when neither is executable there or there is
// no tree.
std::string staged_program(const path_resolver &tree, const std::string &command);

// The program of an accepted command on the running system.
std::string system_program(const std::string &command);

// The real path of path, with every link resolved; empty when it has none.
std::string real_path(const std::string &path);
