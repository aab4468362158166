// Reports what setup makes of description files, file by file and line by
// line, as the walk that setup gathers its catalogue with finds them; then
// the menu that setup's own ordering makes of the accepted lines.
#include "check_report.h"

#include <libintl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <numeric>
#include <set>
#include <stdexcept>
#include <tuple>
#include <string_view>
#include <unordered_map>

#include "check_text.h"
#include "report_sink.h"
#include "direct_translation.h"
#include "drop_in_walk.h"
#include "message_catalogue.h"
#include "row_label.h"
#include "tool_catalogue.h"
#include "verdict_text.h"

namespace {

std::string real_path(const std::string &path)
{
    char *resolved = realpath(path.c_str(), nullptr);
    if (resolved == nullptr)
        return {};
    std::string result = resolved;
    std::free(resolved);
    return result;
}

std::string directory_part(const std::string &path)
{
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// "dir/" and "dir" name one directory; "dir//name" would read badly.
std::string without_trailing_slashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

bool only_blanks_and_tabs(const std::string &text)
{
    return text.find_first_not_of(" \t") == std::string::npos;
}

// Where an accepted line comes from, and how it ranks in gathering order.
struct line_origin {
    // The file, as a position in the paths of the files read, and the line.
    std::size_t file = 0;
    int number = 0;
    int piece_index = 0;
    // 0 for the first drop-in directory, 1 for the files named, 2 for the
    // second directory: the order setup reads them in once installed.
    int rank = 1;
    // From a file named, or a directory checked, rather than one read only
    // for the menu.
    bool checked = true;
};

// Whether path, absolute as installed, names in the tree a regular file
// that root may run: one with an execute bit. Neither the owner nor the
// directories on the way are judged, as setup judges none of them.
bool staged_executable(const path_resolver &tree, const std::string &path)
{
    struct stat status {};
    return tree.with_policy(trust_policy::none).status_of(path, status) &&
           S_ISREG(status.st_mode) && (status.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
}

// The program a command names in a staged tree, as shown: the whole
// command or its program part; empty when neither is executable there.
std::string staged_program(const path_resolver &tree, const std::string &command)
{
    if (!tree.in_tree() || command.empty() || command.front() != '/')
        return {};
    for (const std::string &candidate : {command, command_program_part(command)})
        if (!candidate.empty() && staged_executable(tree, candidate))
            return tree.shown(candidate);
    return {};
}

// The program of an accepted command on the running system.
std::string system_program(const std::string &command)
{
    return access(command.c_str(), X_OK) == 0 ? command : command_program_part(command);
}

// Reports each thing the walk finds at once, and keeps only the accepted
// lines, which the menu is made of.
class check_reporter : public walk_reader {
public:
    check_reporter(const check_options &options, FILE *out);

    // Whether a directory that is missing counts as a fault.
    void set_missing_is_fault(bool missing_is_fault) { missing_is_fault_ = missing_is_fault; }
    // The rank of the lines that follow.
    void set_rank(int rank) { rank_ = rank; }
    // From begin_installed to end_installed, what the walk finds is kept
    // for the menu and not reported, and no fault of it counts; the files
    // already checked are not read again.
    void begin_installed();
    void end_installed();
    // A file checked outside the drop-in directories stands in the second
    // one once installed, in place of the file of its name there.
    void replaces_installed(const std::string &name);
    bool found_fault() const;

    void directory_not_read(const std::string &directory, int reason) override;
    void directory_untrusted(const std::string &directory, const directory_judgement &way) override;
    bool file_judged(const walked_file &file) override;
    void line_read(const walked_file &file, const description_line &read) override;
    void read_failed(const walked_file &file, int reason) override;

    // The lines that the menu leaves out for their names, then the menu;
    // a menu for each language when they are looked up directly.
    void report_menus();

private:
    void report_line(const description_line &line, const char *place);
    void note_where_found(const description_line &line, const std::string &staged,
                          const char *place);
    void keep_accepted(const walked_file &file, const description_line &line, const char *place);
    std::string place_of(std::size_t accepted) const;
    void check_translation(const tool_entry &entry, const std::string &translated,
                           const char *place);
    void put_in_gathering_order();
    void report_domains_without_catalogue();
    std::vector<std::string> languages_to_check() const;
    tool_catalogue translated_into(const std::string &language);
    void check_direct_translation(const tool_entry &entry, const found_catalogue &catalogue,
                                  const std::string &language, const char *place);
    void report_menu(const tool_catalogue &names, const char *locale);
    void report_repeated_names(const tool_catalogue &names, const std::vector<std::size_t> &rows);
    // Whether what concerns the accepted lines i and j is reported.
    bool touches_checked(std::size_t i, std::size_t j) const;

    const check_options &options_;
    // Every finding goes there, and is counted there.
    report_sink out_;
    bool missing_is_fault_ = false;
    int rank_ = 1;
    bool installed_ = false;
    bool skipping_file_ = false;
    // The files checked, by device and inode, and the installed paths that
    // files checked will take the place of.
    std::set<std::pair<dev_t, ino_t>> checked_files_;
    std::set<std::string> replaced_paths_;
    bool direct_ = !options_.languages.empty() || options_.every_language;
    bool messages_translated_ = messages_are_translated();
    // The checker's own domain is never bound to what a line names.
    tool_name_translator translator_{check_text_domain};
    direct_translator direct_translator_{options_.tree};
    // The accepted lines in gathering order, their names translated unless
    // looked up directly, and where each stands.
    tool_catalogue accepted_;
    std::vector<line_origin> origins_;
    std::vector<std::string> paths_;
    // Domain and directory pairs (and language) already reported as having
    // no catalogue, a catalogue that root may not trust, or where it is.
    std::set<std::tuple<std::string, std::string, std::string>> missing_catalogues_;
    std::set<std::tuple<std::string, std::string, std::string>> untrusted_catalogues_;
    std::set<std::tuple<std::string, std::string, std::string>> noted_catalogues_;
    // Domain and directory pairs whose catalogues root may trust.
    std::set<std::tuple<std::string, std::string, std::string>> usable_catalogues_;
};

check_reporter::check_reporter(const check_options &options, FILE *out)
    : options_(options), out_(out, options.verbose)
{
}

void check_reporter::begin_installed()
{
    out_.set_quiet(true);
    installed_ = true;
    missing_is_fault_ = false;
}

void check_reporter::end_installed()
{
    out_.set_quiet(false);
    installed_ = false;
}

void check_reporter::replaces_installed(const std::string &name)
{
    replaced_paths_.insert(std::string(drop_in_directories[1]) + "/" + name);
}

bool check_reporter::found_fault() const
{
    return out_.failed(options_.strict);
}

void check_reporter::directory_not_read(const std::string &directory, int reason)
{
    finding_kind kind =
        reason != ENOENT || missing_is_fault_ ? finding_kind::fault : finding_kind::note;
    // TRANSLATORS: each line of the report begins with its place and a verdict
    // (accepted, ignored, passed over, warning, ...) before a colon; "setup"
    // is the name of the program, keep it. %s is the system's reason.
    report_at(out_, directory.c_str(), kind, "directory not read: %s", system_message(reason));
}

void check_reporter::directory_untrusted(const std::string &directory,
                                         const directory_judgement &way)
{
    report_untrusted_directory(out_, directory, way);
}

bool check_reporter::file_judged(const walked_file &file)
{
    const struct stat &status = file.judgement.status;
    auto identity = std::make_pair(status.st_dev, status.st_ino);
    skipping_file_ = installed_ && ((status.st_ino != 0 && checked_files_.contains(identity)) ||
                                    replaced_paths_.contains(file.path));
    // A file checked already is not read again.
    if (skipping_file_)
        return false;
    if (!installed_ && status.st_ino != 0)
        checked_files_.insert(identity);
    if (file.judgement.verdict == file_verdict::passed_over_by_name) {
        report_name_mark(out_, file);
    } else if (file.judgement.verdict != file_verdict::readable) {
        report_unread_file(out_, file);
    }
    return true;
}

void check_reporter::read_failed(const walked_file &file, int reason)
{
    if (skipping_file_)
        return;
    report_at(out_, file.path.c_str(), finding_kind::fault,
              "read error: %s: setup reads no further", system_message(reason));
}

void check_reporter::line_read(const walked_file &file, const description_line &read)
{
    // The rest of a line cut at "#", CR or NUL is part of what was cut.
    if (skipping_file_ || read.verdict == line_verdict::rest_of_cut_line)
        return;
    // The report would leave a line out without saying so.
    if (read.verdict == line_verdict::not_held)
        throw std::bad_alloc();
    std::string place = line_place(file.path, read.number, read.piece_index);
    if (read.piece_index > 0)
        report_counted_at(out_, place.c_str(), finding_kind::warning,
                          "warning: the line goes on past %zu byte: setup reads this piece as a "
                          "line of its own",
                          "warning: the line goes on past %zu bytes: setup reads this piece as "
                          "a line of its own",
                          longest_line_piece, longest_line_piece);
    // In a staged tree a command is looked for there first.
    description_line line = read;
    std::string staged;
    if (line.verdict == line_verdict::accepted || line.verdict == line_verdict::not_executable)
        staged = staged_program(options_.tree, line.entry.command);
    if (!staged.empty())
        line.verdict = line_verdict::accepted;
    report_line(line, place.c_str());
    if (line.verdict == line_verdict::accepted || line.verdict == line_verdict::not_executable)
        note_where_found(line, staged, place.c_str());
    if (line.verdict == line_verdict::accepted)
        keep_accepted(file, line, place.c_str());
}

void check_reporter::report_line(const description_line &line, const char *place)
{
    const std::string &command = line.entry.command;
    switch (line.verdict) {
    case line_verdict::accepted:
        report_accepted(out_, line, place);
        break;
    case line_verdict::no_field:
        report_detail_at(out_, place, R"(ignored: no field (empty, a comment or only "|"))");
        return;
    case line_verdict::blank_in_front:
        // An indented comment leaves a field of blanks and nothing else.
        if (line.field_count == 1 && only_blanks_and_tabs(command)) {
            report_detail_at(out_, place, "ignored: only blanks and tabs, no command");
            return;
        }
        report_at(out_, place, finding_kind::fault,
                  R"(ignored: the command "%s" begins with a blank or tab)", command.c_str());
        return;
    case line_verdict::not_executable:
        report_not_executable(out_, command, place);
        return;
    case line_verdict::rest_of_cut_line:
    case line_verdict::not_held:
        break;
    }
}

// For a staged tree, where the program of a command was found, or that it
// was looked for there too.
void check_reporter::note_where_found(const description_line &line, const std::string &staged,
                                      const char *place)
{
    if (!options_.tree.in_tree() || line.entry.command.empty() || line.entry.command.front() != '/')
        return;
    if (line.verdict == line_verdict::not_executable)
        // TRANSLATORS: %s is the staged tree, a directory.
        report_at(out_, place, finding_kind::note, "note: not found in the staged tree %s either",
                  options_.tree.shown("/").c_str());
    else if (!staged.empty())
        // TRANSLATORS: %s is the program's path under the staged tree.
        report_at(out_, place, finding_kind::note,
                  "note: the program %s is found in the staged tree", staged.c_str());
    else
        // TRANSLATORS: %s is the program's path; the running system is the one
        // quarvel-check runs on, as against the staged tree of a package.
        report_at(out_, place, finding_kind::note,
                  "note: the program %s is found on the running system",
                  system_program(line.entry.command).c_str());
}

// Translates the name as setup will, in gathering order with its own
// binding, and keeps the line for the menu. Names looked up directly are
// kept as they are, and translated for each language at the end.
void check_reporter::keep_accepted(const walked_file &file, const description_line &line,
                                   const char *place)
{
    const tool_entry &entry = line.entry;
    tool_entry kept = entry;
    if (!direct_) {
        kept.name = translator_.translate(entry);
        check_translation(entry, kept.name, place);
    }
    // The lines of a file come one after another: its path is kept once.
    if (paths_.empty() || paths_.back() != file.path)
        paths_.push_back(file.path);
    accepted_.push_back(std::move(kept));
    origins_.push_back({paths_.size() - 1, line.number, line.piece_index, rank_, !installed_});
}

// Where the accepted line stands, FILE:LINE.
std::string check_reporter::place_of(std::size_t accepted) const
{
    const line_origin &origin = origins_[accepted];
    return line_place(paths_[origin.file], origin.number, origin.piece_index);
}

// A name that stays as it was has no translation for setup to show: say
// whether its catalogue may not be trusted, lacks it, or is missing.
void check_reporter::check_translation(const tool_entry &entry, const std::string &translated,
                                       const char *place)
{
    // gettext reads catalogues in every locale but C and POSIX (C.UTF-8
    // too, for itself and for LANGUAGE): one that root may not trust is
    // said wherever it would be read.
    if (!catalogues_may_be_read() || translated != entry.name ||
        entry.text_domain == check_text_domain)
        return;
    auto domain_place = std::make_tuple(entry.text_domain, entry.locale_dir, std::string());
    // Each domain and directory is judged once: reading its catalogues
    // through again for every name would cost a pass over them per line.
    if (untrusted_catalogues_.contains(domain_place))
        return;
    if (!usable_catalogues_.contains(domain_place)) {
        catalogue_judgement judgement =
            judge_message_catalogues(entry.locale_dir, entry.text_domain);
        if (!is_usable(judgement)) {
            untrusted_catalogues_.insert(domain_place);
            report_untrusted_catalogue(out_, entry.text_domain, judgement, place);
            return;
        }
        usable_catalogues_.insert(domain_place);
    }
    // In C and C.UTF-8 the names are expected as written.
    if (!messages_translated_)
        return;
    std::string catalogue = find_message_catalogue(entry.locale_dir, entry.text_domain);
    if (!catalogue.empty())
        // TRANSLATORS: the tool's name, then the path of the catalogue file.
        report_at(out_, place, finding_kind::warning, R"(warning: "%s" is not translated by %s)",
                  entry.name.c_str(), catalogue.c_str());
    else if (missing_catalogues_.insert(domain_place).second)
        report_at(out_, place, finding_kind::warning,
                  R"(warning: no catalogue %s: the names of the domain "%s" stay untranslated)",
                  language_catalogue_path(entry.locale_dir, entry.text_domain).c_str(),
                  entry.text_domain.c_str());
}

// The language part of a locale name: "de" of "de_DE.UTF-8".
std::string language_part(const std::string &name)
{
    return name.substr(0, name.find_first_of("_.@"));
}

// The same warnings as check_translation, for a name looked up in the
// catalogue of one language; under a staged tree, where it was found.
void check_reporter::check_direct_translation(const tool_entry &entry,
                                              const found_catalogue &catalogue,
                                              const std::string &language, const char *place)
{
    if (entry.text_domain == check_text_domain)
        return;
    auto key = std::make_tuple(entry.text_domain, entry.locale_dir, language);
    if (!is_usable(catalogue.judgement)) {
        if (untrusted_catalogues_.insert(key).second)
            report_untrusted_catalogue(out_, entry.text_domain, catalogue.judgement, place);
        return;
    }
    if (catalogue.path.empty()) {
        std::string path = entry.locale_dir + "/" + language_part(language) + "/LC_MESSAGES/" +
                           entry.text_domain + ".mo";
        if (entry.locale_dir.front() == '/')
            path = options_.tree.shown(path);
        if (missing_catalogues_.insert(key).second)
            report_at(out_, place, finding_kind::warning,
                      R"(warning: no catalogue %s: the names of the domain "%s" stay untranslated)",
                      path.c_str(), entry.text_domain.c_str());
        return;
    }
    if (options_.tree.in_tree() && noted_catalogues_.insert(key).second) {
        if (catalogue.in_staged_tree)
            // TRANSLATORS: %s is the path of a catalogue file.
            report_at(out_, place, finding_kind::note,
                      "note: the catalogue %s is found in the staged tree", catalogue.path.c_str());
        else
            report_at(out_, place, finding_kind::note,
                      "note: the catalogue %s is found on the running system",
                      catalogue.path.c_str());
    }
    if (!direct_translator::translate(catalogue, entry.name))
        report_at(out_, place, finding_kind::warning, R"(warning: "%s" is not translated by %s)",
                  entry.name.c_str(), catalogue.path.c_str());
}

// The accepted lines in the order setup will gather them once the files
// checked are installed: the first drop-in directory, the files checked,
// the second directory.
void check_reporter::put_in_gathering_order()
{
    auto by_rank = [](const line_origin &a, const line_origin &b) { return a.rank < b.rank; };
    if (std::is_sorted(origins_.begin(), origins_.end(), by_rank))
        return;
    std::vector<std::size_t> order(accepted_.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return by_rank(origins_[a], origins_[b]);
    });
    tool_catalogue entries;
    std::vector<line_origin> origins;
    entries.reserve(order.size());
    origins.reserve(order.size());
    for (std::size_t i : order) {
        entries.push_back(std::move(accepted_[i]));
        origins.push_back(origins_[i]);
    }
    accepted_ = std::move(entries);
    origins_ = std::move(origins);
}

// For every language: a domain of the lines checked that has a catalogue
// in no language would leave their names untranslated without a word.
void check_reporter::report_domains_without_catalogue()
{
    std::set<std::pair<std::string, std::string>> domains;
    for (std::size_t i = 0; i < accepted_.size(); ++i) {
        const tool_entry &entry = accepted_[i];
        if (!origins_[i].checked || entry.text_domain == check_text_domain ||
            !domains.emplace(entry.locale_dir, entry.text_domain).second)
            continue;
        std::vector<std::string> languages;
        direct_translator_.add_languages_of(entry.locale_dir, entry.text_domain, languages);
        if (!languages.empty())
            continue;
        std::string dir = entry.locale_dir;
        if (dir.front() == '/')
            dir = options_.tree.shown(dir);
        report_at(out_, place_of(i).c_str(), finding_kind::warning,
                  R"(warning: no catalogue of the domain "%s" in %s for any language: its names )"
                  "stay untranslated",
                  entry.text_domain.c_str(), dir.c_str());
    }
}

std::vector<std::string> check_reporter::languages_to_check() const
{
    std::vector<std::string> languages = options_.languages;
    if (options_.every_language) {
        std::set<std::pair<std::string, std::string>> domains;
        for (std::size_t i = 0; i < accepted_.size(); ++i)
            if (origins_[i].checked)
                domains.emplace(accepted_[i].locale_dir, accepted_[i].text_domain);
        for (const auto &[dir, domain] : domains)
            direct_translator_.add_languages_of(dir, domain, languages);
    }
    return languages;
}

// The accepted lines with their names in language, each looked up once,
// in gathering order; what is missing is reported for the lines checked.
tool_catalogue check_reporter::translated_into(const std::string &language)
{
    tool_catalogue names = accepted_;
    for (std::size_t i = 0; i < names.size(); ++i) {
        tool_entry &entry = names[i];
        if (entry.text_domain == check_text_domain)
            continue;
        const found_catalogue &catalogue =
            direct_translator_.find(entry.locale_dir, entry.text_domain, language);
        if (origins_[i].checked || !options_.with_installed)
            check_direct_translation(entry, catalogue, language, place_of(i).c_str());
        if (auto translation = direct_translator::translate(catalogue, entry.name))
            entry.name = *translation;
    }
    return names;
}

bool check_reporter::touches_checked(std::size_t i, std::size_t j) const
{
    return !options_.with_installed || origins_[i].checked || origins_[j].checked;
}

// Each accepted line that the menu leaves out, with the line whose entry
// stays under the same name.
void check_reporter::report_repeated_names(const tool_catalogue &names,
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
            report_at(out_, place_of(i).c_str(), finding_kind::warning,
                      // TRANSLATORS: the repeated name, then the place FILE:LINE of the line
                      // whose tool the menu keeps.
                      R"(warning: not shown: the name "%s" is also that of %s, which stays)",
                      names[i].name.c_str(), place_of(kept->second).c_str());
    }
}

void check_reporter::report_menu(const tool_catalogue &names, const char *locale)
{
    if (names.empty()) {
        // TRANSLATORS: %s is the name of a locale, such as "de_DE.UTF-8".
        print_report_line(out_, "menu in the locale %s: empty", locale);
        return;
    }
    std::vector<std::size_t> rows = menu_order(names);
    report_repeated_names(names, rows);

    print_report_line(out_, "menu in the locale %s:", locale);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        // The row's text in the report's own notation, as the sink escapes
        // it, not in the screen's.
        std::string label = row_text(names[rows[row]].name.c_str());
        // TRANSLATORS: the row's number from 1, its text between double quotes
        // as the menu shows it, and the place FILE:LINE of its line.
        print_report_line(out_, "row %zu: \"%s\" from %s", row + 1, label.c_str(),
                          place_of(rows[row]).c_str());
    }
}

void check_reporter::report_menus()
{
    put_in_gathering_order();
    if (options_.every_language)
        report_domains_without_catalogue();
    std::vector<std::string> languages =
        direct_ ? languages_to_check() : std::vector<std::string>{};
    if (languages.empty()) {
        report_menu(accepted_, std::setlocale(LC_MESSAGES, nullptr));
        return;
    }
    for (const std::string &language : languages)
        report_menu(translated_into(language), language.c_str());
}

// How setup judges what lies in directory: as in a drop-in directory only
// when it is one, found by its real path; elsewhere as it will be once
// installed there.
enum class walk_place_kind { drop_in, installed };

walk_place_kind place_of(const std::string &directory)
{
    std::string real = real_path(directory);
    for (const char *drop_in : drop_in_directories)
        if (!real.empty() && real == real_path(drop_in))
            return walk_place_kind::drop_in;
    return walk_place_kind::installed;
}

// How a file or directory named outside a staged tree is resolved: as
// setup judges it in a drop-in directory; elsewhere as it will be once
// installed, which root reads for another user only where no other user
// could lead it (or the user running quarvel-check reads anyway).
path_resolver resolver_outside_tree(walk_place_kind kind)
{
    if (kind == walk_place_kind::drop_in)
        return path_resolver(trust_policy::root_only);
    return path_resolver(geteuid() == 0 ? trust_policy::root_reach : trust_policy::none);
}

// A file or directory named by the user. A file that leads into a drop-in
// directory, by a link or through linked directories, is read and judged
// there, as setup judges it; any other as it will be once installed.
// Under a staged tree, the path names a file or directory as installed.
void check_path(const std::string &operand, const path_resolver &tree, check_reporter &reporter)
{
    struct stat status;
    if (tree.in_tree()) {
        if (tree.status_of(operand, status) && S_ISDIR(status.st_mode))
            walk_directory(tree, without_trailing_slashes(operand), reporter);
        else
            walk_file(tree, operand, reporter);
        return;
    }
    if (stat(operand.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
        std::string directory = without_trailing_slashes(operand);
        walk_directory(resolver_outside_tree(place_of(directory)), directory, reporter);
        return;
    }
    std::string real = real_path(operand);
    if (!real.empty() && place_of(directory_part(real)) == walk_place_kind::drop_in) {
        walk_file(resolver_outside_tree(walk_place_kind::drop_in), real, reporter, operand);
        return;
    }
    reporter.replaces_installed(real.empty() ? operand.substr(operand.rfind('/') + 1)
                                             : real.substr(real.rfind('/') + 1));
    walk_file(resolver_outside_tree(walk_place_kind::installed), operand, reporter);
}

// Both drop-in directories, in the staged tree when there is one.
void walk_drop_in_directories(const path_resolver &tree, check_reporter &reporter)
{
    path_resolver resolver = tree.in_tree() ? tree : path_resolver(trust_policy::root_only);
    reporter.set_rank(0);
    walk_directory(resolver, drop_in_directories[0], reporter);
    reporter.set_rank(2);
    walk_directory(resolver, drop_in_directories[1], reporter);
}

}  // namespace

directory_judgement open_staged_tree(const std::string &path, check_options &options)
{
    if (without_trailing_slashes(path) == "/")
        return {};
    return path_resolver::open_tree(path, trust_policy::staged, options.tree);
}

int check_description_files(const std::vector<std::string> &paths, const check_options &options,
                            FILE *out)
{
    check_options effective = options;
    // A staged tree's catalogues are read directly, in the language of the
    // locale in force.
    if (effective.tree.in_tree() && effective.languages.empty() && !effective.every_language &&
        messages_are_translated())
        effective.languages.emplace_back(std::setlocale(LC_MESSAGES, nullptr));
    check_reporter reporter(effective, out);
    if (paths.empty())
        walk_drop_in_directories(effective.tree, reporter);
    reporter.set_missing_is_fault(true);
    reporter.set_rank(1);
    for (const std::string &path : paths)
        check_path(path, effective.tree, reporter);
    if (options.with_installed && !paths.empty()) {
        reporter.begin_installed();
        walk_drop_in_directories(effective.tree, reporter);
        reporter.end_installed();
    }
    reporter.report_menus();
    return reporter.found_fault() ? 1 : 0;
}
