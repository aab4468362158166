// Orders the accepted lines as setup will, and reports the menu of each
// language with what keeps its names untranslated.
#include "check_menu.h"

#include <algorithm>
#include <clocale>
#include <numeric>
#include <set>
#include <string_view>
#include <unordered_map>

#include "check_text.h"
#include "direct_translation.h"
#include "row_label.h"
#include "verdict_text.h"

void keep_line(accepted_lines &lines, const std::string &path, tool_entry entry, line_origin origin)
{
    // The lines of a file come one after another: its path is kept once.
    if (lines.paths.empty() || lines.paths.back() != path)
        lines.paths.push_back(path);
    origin.file = lines.paths.size() - 1;
    lines.entries.push_back(std::move(entry));
    lines.origins.push_back(origin);
}

std::string place_of(const accepted_lines &lines, std::size_t i)
{
    const line_origin &origin = lines.origins[i];
    return line_place(lines.paths[origin.file], origin.number, origin.piece_index);
}

namespace {

// The accepted lines in the order setup will gather them once the files
// checked are installed: the first drop-in directory, the files checked,
// the second directory.
void put_in_gathering_order(accepted_lines &lines)
{
    auto by_rank = [](const line_origin &a, const line_origin &b) { return a.rank < b.rank; };
    if (std::is_sorted(lines.origins.begin(), lines.origins.end(), by_rank))
        return;
    std::vector<std::size_t> order(lines.entries.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return by_rank(lines.origins[a], lines.origins[b]);
    });
    accepted_lines ordered;
    ordered.paths = std::move(lines.paths);
    ordered.entries.reserve(order.size());
    ordered.origins.reserve(order.size());
    for (std::size_t i : order) {
        ordered.entries.push_back(std::move(lines.entries[i]));
        ordered.origins.push_back(lines.origins[i]);
    }
    lines = std::move(ordered);
}

// The language part of a locale name: "de" of "de_DE.UTF-8".
std::string language_part(const std::string &name)
{
    return name.substr(0, name.find_first_of("_.@"));
}

// Reports the menus of one set of accepted lines.
class menu_reporter {
public:
    menu_reporter(const accepted_lines &lines, const check_options &options, report_sink &sink)
        : lines_(lines), options_(options), sink_(sink), translator_(options.tree)
    {
    }

    void report_domains_without_catalogue();
    std::vector<std::string> languages_to_check();
    tool_catalogue translated_into(const std::string &language);
    void report_menu(const tool_catalogue &names, const char *locale);

private:
    void check_direct_translation(const tool_entry &entry, const found_catalogue &catalogue,
                                  const std::string &language, const char *place);
    void report_repeated_names(const tool_catalogue &names, const std::vector<std::size_t> &rows);
    // Whether what concerns the accepted lines i and j is reported.
    bool touches_checked(std::size_t i, std::size_t j) const;
    std::string place(std::size_t i) const { return place_of(lines_, i); }

    const accepted_lines &lines_;
    const check_options &options_;
    report_sink &sink_;
    direct_translator translator_;
    said_once said_;
};

// For a name looked up in the catalogue of one language, what keeps it
// untranslated; in a staged tree, where the catalogue was found.
void menu_reporter::check_direct_translation(const tool_entry &entry,
                                             const found_catalogue &catalogue,
                                             const std::string &language, const char *place)
{
    if (entry.text_domain == check_text_domain)
        return;
    const std::string &domain = entry.text_domain;
    const std::string &dir = entry.locale_dir;
    if (catalogue.only_root_may_read) {
        if (said_.first({"root only", domain, dir, language}))
            report_at(sink_, place, finding_kind::warning,
                      // TRANSLATORS: the domain, then the path of a catalogue file.
                      R"(warning: the names of the domain "%s" stay untranslated: the catalogue )"
                      "%s is one that only root may read: root quotes nothing of it",
                      domain.c_str(), catalogue.path.c_str());
        return;
    }
    if (!is_usable(catalogue.judgement)) {
        if (said_.first({"untrusted", domain, dir, language}))
            report_untrusted_catalogue(sink_, domain, catalogue.judgement, place);
        return;
    }
    if (catalogue.path.empty()) {
        std::string path = dir + "/" + language_part(language) + "/LC_MESSAGES/" + domain + ".mo";
        if (dir.front() == '/')
            path = options_.tree.shown(path);
        if (said_.first({"missing", domain, dir, language}))
            report_at(sink_, place, finding_kind::warning,
                      R"(warning: no catalogue %s: the names of the domain "%s" stay untranslated)",
                      path.c_str(), domain.c_str());
        return;
    }
    if (options_.tree.in_tree() && said_.first({"found", domain, dir, language})) {
        if (catalogue.in_staged_tree)
            report_at(sink_, place, finding_kind::note,
                      // TRANSLATORS: %s is the path of a catalogue file.
                      "note: the catalogue %s is found in the staged tree", catalogue.path.c_str());
        else
            report_at(sink_, place, finding_kind::note,
                      "note: the catalogue %s is found on the running system",
                      catalogue.path.c_str());
    }
    if (!direct_translator::translate(catalogue, entry.name))
        // TRANSLATORS: the tool's name, then the path of the catalogue file.
        report_at(sink_, place, finding_kind::warning, R"(warning: "%s" is not translated by %s)",
                  entry.name.c_str(), catalogue.path.c_str());
}

// For every language: a domain of the lines checked that has a catalogue
// in no language would leave their names untranslated without a word.
void menu_reporter::report_domains_without_catalogue()
{
    for (std::size_t i = 0; i < lines_.entries.size(); ++i) {
        const tool_entry &entry = lines_.entries[i];
        if (!lines_.origins[i].checked || entry.text_domain == check_text_domain ||
            !said_.first({"any language", entry.text_domain, entry.locale_dir}))
            continue;
        std::vector<std::string> languages;
        translator_.add_languages_of(entry.locale_dir, entry.text_domain, languages);
        if (!languages.empty())
            continue;
        std::string dir = entry.locale_dir;
        if (dir.front() == '/')
            dir = options_.tree.shown(dir);
        report_at(sink_, place(i).c_str(), finding_kind::warning,
                  R"(warning: no catalogue of the domain "%s" in %s for any language: its names )"
                  "stay untranslated",
                  entry.text_domain.c_str(), dir.c_str());
    }
}

std::vector<std::string> menu_reporter::languages_to_check()
{
    std::vector<std::string> languages = options_.languages;
    if (options_.every_language) {
        std::set<std::pair<std::string, std::string>> domains;
        for (std::size_t i = 0; i < lines_.entries.size(); ++i)
            if (lines_.origins[i].checked)
                domains.emplace(lines_.entries[i].locale_dir, lines_.entries[i].text_domain);
        for (const auto &[dir, domain] : domains)
            translator_.add_languages_of(dir, domain, languages);
    }
    return languages;
}

// The accepted lines with their names in language, each looked up once,
// in gathering order; what is missing is reported for the lines checked.
tool_catalogue menu_reporter::translated_into(const std::string &language)
{
    tool_catalogue names = lines_.entries;
    for (std::size_t i = 0; i < names.size(); ++i) {
        tool_entry &entry = names[i];
        if (entry.text_domain == check_text_domain)
            continue;
        const found_catalogue &catalogue =
            translator_.find(entry.locale_dir, entry.text_domain, language);
        if (lines_.origins[i].checked || !options_.with_installed)
            check_direct_translation(entry, catalogue, language, place(i).c_str());
        if (auto translation = direct_translator::translate(catalogue, entry.name))
            entry.name = *translation;
    }
    return names;
}

bool menu_reporter::touches_checked(std::size_t i, std::size_t j) const
{
    return !options_.with_installed || lines_.origins[i].checked || lines_.origins[j].checked;
}

// Each accepted line that the menu leaves out, with the line whose entry
// stays under the same name.
void menu_reporter::report_repeated_names(const tool_catalogue &names,
                                          const std::vector<std::size_t> &rows)
{
    std::vector<bool> shown(names.size());
    std::unordered_map<std::string_view, std::size_t> origin_of_name;
    for (std::size_t origin : rows) {
        shown[origin] = true;
        origin_of_name[names[origin].name] = origin;
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (shown[i])
            continue;
        auto kept = origin_of_name.find(names[i].name);
        if (kept != origin_of_name.end() && touches_checked(i, kept->second))
            report_at(sink_, place(i).c_str(), finding_kind::warning,
                      // TRANSLATORS: the repeated name, then the place FILE:LINE of the line
                      // whose tool the menu keeps.
                      R"(warning: not shown: the name "%s" is also that of %s, which stays)",
                      names[i].name.c_str(), place(kept->second).c_str());
    }
}

void menu_reporter::report_menu(const tool_catalogue &names, const char *locale)
{
    if (names.empty()) {
        // TRANSLATORS: %s is the name of a locale, such as "de_DE.UTF-8".
        print_report_line(sink_, "menu in the locale %s: empty", locale);
        return;
    }
    std::vector<std::size_t> rows = menu_order(names);
    report_repeated_names(names, rows);

    print_report_line(sink_, "menu in the locale %s:", locale);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        // The row's text in the report's own notation, as the sink escapes
        // it, not in the screen's.
        std::string label = row_text(names[rows[row]].name.c_str());
        // TRANSLATORS: the row's number from 1, its text between double quotes
        // as the menu shows it, and the place FILE:LINE of its line.
        print_report_line(sink_, "row %zu: \"%s\" from %s", row + 1, label.c_str(),
                          place(rows[row]).c_str());
    }
}

}  // namespace

void report_menus(accepted_lines &lines, const check_options &options, report_sink &sink)
{
    put_in_gathering_order(lines);
    menu_reporter menus(lines, options, sink);
    if (options.every_language)
        menus.report_domains_without_catalogue();
    bool direct = !options.languages.empty() || options.every_language;
    std::vector<std::string> languages =
        direct ? menus.languages_to_check() : std::vector<std::string>{};
    if (languages.empty()) {
        menus.report_menu(lines.entries, std::setlocale(LC_MESSAGES, nullptr));
        return;
    }
    for (const std::string &language : languages)
        menus.report_menu(menus.translated_into(language), language.c_str());
}
