// Translations looked up in the catalogue files themselves, for languages
// named rather than for the locale in force: no locale need be generated,
// and a staged tree's catalogues are read before the running system's.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "message_catalogue.h"
#include "mo_file.h"
#include "path_resolver.h"

// The catalogue that a domain's names are translated from, in one language.
struct found_catalogue {
    std::string path;             // empty when there is none
    bool in_staged_tree = false;  // found under the root rather than on the system
    // Found on the system for a staged tree, by root, where only root may
    // read it: not usable.
    bool only_root_may_read = false;
    // Not usable when the catalogue found may not be read.
    catalogue_judgement judgement;
    mo_file file;
};

class direct_translator {
public:
    // tree: the staged tree looked in first, if it is one.
    explicit direct_translator(const path_resolver &tree) : tree_(tree) {}

    // The first catalogue DIR/NAME/LC_MESSAGES/DOMAIN.mo that exists for
    // language, NAME taken from its fallbacks, under the root first. A
    // catalogue of the system is judged as root trusts it; one of the
    // staged tree by its mode only, as it will be installed.
    const found_catalogue &find(const std::string &dir, const std::string &domain,
                                const std::string &language);

    // The translation of msgid in a catalogue found and usable.
    static std::optional<std::string> translate(const found_catalogue &catalogue,
                                                const std::string &msgid);

    // The languages for which DIR/LL/LC_MESSAGES/DOMAIN.mo exists, under
    // the root or on the system, added to languages in name order.
    void add_languages_of(const std::string &dir, const std::string &domain,
                          std::vector<std::string> &languages) const;

private:
    found_catalogue look_up(const std::string &dir, const std::string &domain,
                            const std::string &language) const;

    // Where catalogues are looked for, in order: the tree, then the system.
    std::vector<std::pair<path_resolver, bool>> places(const std::string &dir) const;

    const path_resolver &tree_;
    std::map<std::tuple<std::string, std::string, std::string>, found_catalogue> found_;
};
