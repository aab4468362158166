// Gathers the tool catalogue from the drop-in directories, and readies it
// for the menu: translated, sorted, and with each name shown once.
#include "tool_catalogue.h"

#include <libintl.h>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <new>
#include <numeric>

#include "drop_in_walk.h"
#include "message_catalogue.h"

const std::array<const char *, 2> drop_in_directories = {
    "/etc/quarvel.d",
    "/usr/share/quarvel/quarvel.d",
};

namespace {

// Keeps the accepted lines; every other verdict contributes nothing.
class catalogue_gatherer : public walk_reader {
public:
    explicit catalogue_gatherer(tool_catalogue &catalogue) : catalogue_(catalogue) {}

    void line_read(const walked_file & /*file*/, const description_line &line) override
    {
        if (line.verdict != line_verdict::accepted)
            return;
        try {
            catalogue_.push_back(line.entry);
        } catch (const std::bad_alloc &) {
            // This line is left out; gathering goes on with the next.
        }
    }

private:
    tool_catalogue &catalogue_;
};

}  // namespace

tool_catalogue load_tool_catalogue_from(const std::vector<std::string> &directories)
{
    tool_catalogue catalogue;
    catalogue_gatherer gatherer(catalogue);
    path_resolver resolver(trust_policy::root_only);
    for (const std::string &directory : directories) {
        try {
            walk_directory(resolver, directory, gatherer);
        } catch (const std::bad_alloc &) {
            // The rest of this directory is lost; the next is still read.
        }
    }
    return catalogue;
}

tool_catalogue load_tool_catalogue()
{
    return load_tool_catalogue_from({drop_in_directories.begin(), drop_in_directories.end()});
}

const catalogue_judgement &tool_name_translator::judgement_of(const tool_entry &entry)
{
    auto place = std::make_pair(entry.text_domain, entry.locale_dir);
    auto known = judged_.find(place);
    if (known == judged_.end())
        known =
            judged_.emplace(place, judge_message_catalogues(entry.locale_dir, entry.text_domain))
                .first;
    return known->second;
}

// A domain whose catalogues root may not trust there is neither bound nor
// looked up: its names stay as written.
const char *tool_name_translator::translate(const tool_entry &entry)
{
    if (reserved_domain_ != nullptr && entry.text_domain == reserved_domain_)
        return entry.name.c_str();
    if (!is_usable(judgement_of(entry)))
        return entry.name.c_str();
    bindtextdomain(entry.text_domain.c_str(), entry.locale_dir.c_str());
    return dcgettext(entry.text_domain.c_str(), entry.name.c_str(), LC_MESSAGES);
}

namespace {

// Each entry binds its own domain just before its own lookup, so entries
// naming one domain with different directories each use their own.
void translate_tool_names(tool_catalogue &catalogue)
{
    tool_name_translator translator;
    for (tool_entry &entry : catalogue) {
        const char *translation = translator.translate(entry);
        if (translation != entry.name.c_str())
            entry.name = translation;
    }
}

}  // namespace

int compare_tool_entries(const tool_entry &first, const tool_entry &second)
{
    int order = std::strcoll(first.name.c_str(), second.name.c_str());
    return order != 0 ? order : std::strcoll(first.file_name.c_str(), second.file_name.c_str());
}

// A stable sort keeps gathering order among entries that compare equal (one
// file name in both directories), so the one from the first directory wins;
// of each run of byte-equal names the first is kept, in one pass. Made on
// positions, so that nothing is copied.
std::vector<std::size_t> menu_order(const tool_catalogue &catalogue)
{
    std::vector<std::size_t> rows(catalogue.size());
    std::iota(rows.begin(), rows.end(), std::size_t{0});
    std::stable_sort(rows.begin(), rows.end(), [&](std::size_t first, std::size_t second) {
        return compare_tool_entries(catalogue[first], catalogue[second]) < 0;
    });
    auto repeats = std::unique(rows.begin(), rows.end(), [&](std::size_t kept, std::size_t next) {
        return catalogue[kept].name == catalogue[next].name;
    });
    rows.erase(repeats, rows.end());
    return rows;
}

void order_tool_catalogue(tool_catalogue &catalogue)
{
    std::vector<std::size_t> rows = menu_order(catalogue);
    tool_catalogue ordered;
    ordered.reserve(rows.size());
    for (std::size_t row : rows)
        ordered.push_back(std::move(catalogue[row]));
    catalogue = std::move(ordered);
}

void prepare_tool_catalogue(tool_catalogue &catalogue)
{
    translate_tool_names(catalogue);
    order_tool_catalogue(catalogue);
}
