// Where the screen library may look for terminal descriptions. Besides
// the system's own directories it searches those that TERMINFO_DIRS,
// TERMINFO and HOME/.terminfo name, in this order; setup lets it search
// only those that root may trust, as it reads only root's catalogues.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "path_resolver.h"

// A directory of terminal descriptions that the environment names and
// that root may not trust, with the judgement that says why.
struct passed_over_directory {
    std::string path;
    directory_judgement judgement;
};

// While it lives, the environment names only directories of terminal
// descriptions that root may trust, the description of the type that TERM
// names in them included: TERMINFO_DIRS keeps only those of its
// directories, TERMINFO is unset unless it names one, and HOME is unset
// unless HOME/.terminfo is one. When it ends, the environment is as it
// was, for the tools. Wrap every call that loads a terminal description.
class trusted_descriptions_only {
public:
    trusted_descriptions_only();
    ~trusted_descriptions_only();
    trusted_descriptions_only(const trusted_descriptions_only &) = delete;
    trusted_descriptions_only &operator=(const trusted_descriptions_only &) = delete;

    // The directories passed over, in the order of the library's search.
    const std::vector<passed_over_directory> &passed_over() const { return passed_over_; }

private:
    struct saved_variable {
        const char *name;
        std::optional<std::string> value;
    };
    std::vector<saved_variable> saved_;
    std::vector<passed_over_directory> passed_over_;
};

// The first directory passed over that is there to be read, and that root
// may not trust for its owner or its mode: what to name when a type is
// then found nowhere. None where nothing of note was passed over.
std::optional<passed_over_directory>
first_refused_directory(const std::vector<passed_over_directory> &passed_over);
