// The tool catalogue: every tool that the drop-in directories describe.
#pragma once

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "message_catalogue.h"
#include "tool_entry.h"

// The entries in gathering order (or, once prepared, in menu order). A
// row of the menu carries its entry's position.
using tool_catalogue = std::vector<tool_entry>;

// The two drop-in directories, in the order they are read.
extern const std::array<const char *, 2> drop_in_directories;

// Gathers the tools of both drop-in directories. Anything unreadable or
// untrusted contributes nothing; never prints, never fails.
tool_catalogue load_tool_catalogue();

// Gathers the tools of the given directories, in order, into a new
// catalogue. load_tool_catalogue calls it with the fixed pair.
tool_catalogue load_tool_catalogue_from(const std::vector<std::string> &directories);

// Translates every name in its own domain, sorts, and drops entries whose
// name equals the one before.
void prepare_tool_catalogue(tool_catalogue &catalogue);

// The two halves of prepare_tool_catalogue, for quarvel-check, which
// translates each name as it reads its line: gettext may answer a second
// lookup of a name otherwise than the first, once other domains were bound
// in between, so every name is looked up once, in gathering order.
//
// Translates names one at a time, each in its own domain bound to its own
// directory just before the lookup, if the catalogues there pass
// judge_message_catalogues; a name of reserved_domain (the caller's own,
// which binding would take over) is left as it is.
class tool_name_translator {
public:
    explicit tool_name_translator(const char *reserved_domain = nullptr)
        : reserved_domain_(reserved_domain)
    {
    }
    // The translation of the entry's name, or the name itself.
    const char *translate(const tool_entry &entry);
    // How the catalogues of the entry's domain and directory were judged,
    // each pair once.
    const catalogue_judgement &judgement_of(const tool_entry &entry);

private:
    const char *reserved_domain_;
    std::map<std::pair<std::string, std::string>, catalogue_judgement> judged_;
};
// The positions of the entries that the menu shows, in its order: sorted
// by compare_tool_entries, and of entries whose names are equal byte for
// byte only the first.
std::vector<std::size_t> menu_order(const tool_catalogue &catalogue);

// Puts the catalogue in menu_order, dropping the entries it leaves out.
void order_tool_catalogue(tool_catalogue &catalogue);

// Orders by name, then by file name, both under the locale's collation;
// negative, zero or positive as strcoll.
int compare_tool_entries(const tool_entry &first, const tool_entry &second);
