// The one reading of description files that setup and quarvel-check
// share: each directory, each of its entries with the verdict on it, and
// each line of a file that is read, with its verdict.
#pragma once

#include <string>
#include <vector>

#include "description_file.h"
#include "drop_in_file.h"

// One entry of a directory, or a file named alone, and what becomes of it.
struct walked_file {
    std::string path;            // the directory, "/" and the name, as it is read
    std::string name;            // the entry's name without its directory
    const char *mark = nullptr;  // what passes it over by name, if anything
    file_judgement judgement;    // passed_over_by_name when mark is set
};

// Told of everything the walk finds, in the order it finds it.
class walk_reader {
public:
    virtual ~walk_reader() = default;
    // A directory whose listing cannot be read; reason is errno.
    virtual void directory_not_read(const std::string & /*directory*/, int /*reason*/) {}
    // A directory whose entries are passed over, as it or one on the way
    // to it is not root's alone.
    virtual void directory_untrusted(const std::string & /*directory*/,
                                     const directory_judgement & /*way*/)
    {
    }
    // An entry with its verdict; when it is readable and this returns
    // true, its lines follow.
    virtual bool file_judged(const walked_file & /*file*/) { return true; }
    virtual void line_read(const walked_file & /*file*/, const description_line & /*line*/) {}
    // Reading the file ended early; reason is errno.
    virtual void read_failed(const walked_file & /*file*/, int /*reason*/) {}
};

// Every entry of directory in listing order, "." and ".." aside, each
// resolved and judged by resolver. Under setup's own policy (root_only) the
// whole path is tested for the marks that pass an entry over; elsewhere
// the name alone, as it will stand in a drop-in directory.
void walk_directory(const path_resolver &resolver, const std::string &directory,
                    walk_reader &reader);

// One file named by its path, reported under the name shown (by default
// the path as resolver shows it): a link is read and judged as the file it
// leads to, while the report keeps the name it was given by.
void walk_file(const path_resolver &resolver, const std::string &path, walk_reader &reader,
               const std::string &shown_as = {});
