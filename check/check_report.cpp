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
#include <set>
#include <string_view>
#include <unordered_map>

#include "check_text.h"
#include "drop_in_walk.h"
#include "message_catalogue.h"
#include "row_label.h"
#include "tool_catalogue.h"

namespace {

// The domain and directory in which setup finds its own texts.
constexpr char setup_domain[] = "setup";
constexpr char setup_locale_dir[] = "/usr/share/locale";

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

// What is wrong with a malformed catalogue, in the checker's words.
const char *mo_problem_text(mo_problem problem)
{
    switch (problem) {
    case mo_problem::none:
        break;
    case mo_problem::cannot_read:
        return dcgettext(check_text_domain, "it cannot be read", LC_MESSAGES);
    case mo_problem::too_large:
        return dcgettext(check_text_domain, "it is too large", LC_MESSAGES);
    case mo_problem::too_short:
        return dcgettext(check_text_domain, "it is shorter than its header", LC_MESSAGES);
    case mo_problem::bad_magic:
        return dcgettext(check_text_domain, "no catalogue's magic number", LC_MESSAGES);
    case mo_problem::unknown_revision:
        return dcgettext(check_text_domain, "a revision other than 0", LC_MESSAGES);
    case mo_problem::count_too_large:
        return dcgettext(check_text_domain, "more strings than the file can hold", LC_MESSAGES);
    case mo_problem::table_outside:
        return dcgettext(check_text_domain, "a table outside the file", LC_MESSAGES);
    case mo_problem::string_outside:
        return dcgettext(check_text_domain, "a string outside the file", LC_MESSAGES);
    case mo_problem::string_unterminated:
        return dcgettext(check_text_domain, "a string without its end", LC_MESSAGES);
    case mo_problem::hash_table_outside:
        return dcgettext(check_text_domain, "a hash table outside the file", LC_MESSAGES);
    case mo_problem::hash_entry_outside:
        return dcgettext(check_text_domain, "a hash entry naming no string", LC_MESSAGES);
    }
    return "";
}

// Why a domain's names stay untranslated when root may not trust its
// catalogue.
void report_untrusted_catalogue(FILE *out, const std::string &domain,
                                const catalogue_judgement &judgement, const char *at)
{
    const char *path = judgement.path.c_str();
    const char *name = domain.c_str();
    const directory_judgement &way = judgement.directory;
    auto mode = static_cast<unsigned>(judgement.status.st_mode & 07777);
    switch (judgement.verdict) {
    case file_verdict::readable:
        report_at(out, at,
                  R"(warning: the names of the domain "%s" stay untranslated: the catalogue %s )"
                  "is malformed: %s",
                  name, path, mo_problem_text(judgement.problem));
        break;
    case file_verdict::untrusted_directory:
        if (way.verdict == directory_verdict::not_owned_by_root)
            report_at(out, at,
                      R"(warning: the names of the domain "%s" stay untranslated: the )"
                      "directory %s is owned by user ID %u, not by root",
                      name, way.failed_path.c_str(), way.owner);
        else
            report_at(out, at,
                      R"(warning: the names of the domain "%s" stay untranslated: the )"
                      "directory %s has the mode %04o, which lets group or others write it",
                      name, way.failed_path.c_str(), way.mode);
        break;
    case file_verdict::not_owned_by_root:
        report_at(out, at,
                  R"(warning: the names of the domain "%s" stay untranslated: the catalogue %s )"
                  "is owned by user ID %u, not by root",
                  name, path, static_cast<unsigned>(judgement.status.st_uid));
        break;
    case file_verdict::writable_by_others:
        report_at(out, at,
                  R"(warning: the names of the domain "%s" stay untranslated: the catalogue %s )"
                  "has the mode %04o, which lets group or others write it",
                  name, path, mode);
        break;
    case file_verdict::hard_linked:
        report_counted_at(
            out, at,
            R"(warning: the names of the domain "%s" stay untranslated: the catalogue %s )"
            "has %u hard link, not one",
            R"(warning: the names of the domain "%s" stay untranslated: the catalogue %s )"
            "has %u hard links, not one",
            judgement.status.st_nlink, name, path,
            static_cast<unsigned>(judgement.status.st_nlink));
        break;
    default:
        report_at(out, at,
                  R"(warning: the names of the domain "%s" stay untranslated: the catalogue %s )"
                  "is not a regular file on a real file system, or cannot be opened",
                  name, path);
        break;
    }
}

// Why access refuses path for execution.
const char *execute_refusal(const std::string &path)
{
    return access(path.c_str(), X_OK) == 0 ? "" : std::strerror(errno);
}

// Where a line stands: FILE:LINE, and the column of a later piece of a
// long line, which starts a line of its own for setup.
std::string line_place(const walked_file &file, const description_line &line)
{
    std::string place = file.path + ":" + std::to_string(line.number);
    if (line.piece_index > 0)
        place += ":" + std::to_string(line.piece_index * longest_line_piece + 1);
    return place;
}

void report_name_mark(FILE *out, const walked_file &file)
{
    if (std::strcmp(file.mark, "/.") == 0)
        report_at(out, file.path.c_str(), "passed over: the name begins with a dot");
    else
        // TRANSLATORS: %s is the mark in the name, such as ".dpkg-old" or "~".
        report_at(out, file.path.c_str(), R"(passed over: the name contains "%s")", file.mark);
}

void report_not_regular(FILE *out, const walked_file &file)
{
    const char *place = file.path.c_str();
    mode_t type = file.judgement.status.st_mode & S_IFMT;
    if (type == S_IFDIR)
        report_at(out, place, "passed over: a directory, not a regular file");
    else if (type == S_IFIFO)
        report_at(out, place, "passed over: a FIFO, not a regular file");
    else if (type == S_IFCHR || type == S_IFBLK)
        report_at(out, place, "passed over: a device, not a regular file");
    else
        report_at(out, place, "passed over: not a regular file");
}

// Names the directory that failed, as reached with links resolved.
void report_untrusted_directory(FILE *out, const std::string &place, const directory_judgement &way)
{
    if (way.verdict == directory_verdict::not_owned_by_root)
        report_at(out, place.c_str(),
                  "passed over: the directory %s is owned by user ID %u, not by root",
                  way.failed_path.c_str(), way.owner);
    else
        report_at(out, place.c_str(),
                  "passed over: the directory %s has the mode %04o, which lets group or others "
                  "write it",
                  way.failed_path.c_str(), way.mode);
}

void report_cannot_open(FILE *out, const walked_file &file)
{
    const file_judgement &judgement = file.judgement;
    if (!judgement.directory.failed_path.empty())
        report_at(out, file.path.c_str(), "passed over: cannot be opened: %s: %s",
                  judgement.directory.failed_path.c_str(), std::strerror(judgement.error));
    else
        report_at(out, file.path.c_str(), "passed over: cannot be opened: %s",
                  std::strerror(judgement.error));
}

// A file that setup does not read for what it is.
void report_unread_file(FILE *out, const walked_file &file)
{
    const char *place = file.path.c_str();
    const struct stat &status = file.judgement.status;
    switch (file.judgement.verdict) {
    case file_verdict::readable:
    case file_verdict::passed_over_by_name:
        break;
    case file_verdict::cannot_open:
        report_cannot_open(out, file);
        break;
    case file_verdict::not_regular_file:
        report_not_regular(out, file);
        break;
    case file_verdict::not_owned_by_root:
        // TRANSLATORS: %u is the number of the user who owns the file.
        report_at(out, place, "passed over: owned by user ID %u, not by root",
                  static_cast<unsigned>(status.st_uid));
        break;
    case file_verdict::writable_by_others:
        // TRANSLATORS: %04o is the file's mode in octal, such as 0664.
        report_at(out, place, "passed over: its mode %04o lets group or others write it",
                  static_cast<unsigned>(status.st_mode & 07777));
        break;
    case file_verdict::hard_linked:
        report_counted_at(out, place, "passed over: it has %u hard link, not one",
                          "passed over: it has %u hard links, not one", status.st_nlink,
                          static_cast<unsigned>(status.st_nlink));
        break;
    case file_verdict::on_pseudo_file_system:
        report_at(out, place,
                  "passed over: on a file system that the kernel makes up (proc, sysfs and "
                  "the like)");
        break;
    case file_verdict::replaced_while_opened:
        report_at(out, place, "passed over: replaced while it was opened");
        break;
    case file_verdict::untrusted_directory:
        report_untrusted_directory(out, file.path, file.judgement.directory);
        break;
    }
}

void warn_if_relative(FILE *out, const std::string &command, const char *place)
{
    if (command.front() == '/')
        return;
    std::string program = command_program_part(command);
    report_at(out, place,
              R"(warning: "%s" is a relative path: setup tests it from the directory it is )"
              "started in",
              program.empty() ? command.c_str() : program.c_str());
}

void report_not_executable(FILE *out, const std::string &command, const char *place)
{
    std::string program = command_program_part(command);
    if (program.empty())
        // TRANSLATORS: the command, then the system's reason.
        report_at(out, place, R"(ignored: "%s" is not executable: %s)", command.c_str(),
                  execute_refusal(command));
    else
        report_at(out, place,
                  // TRANSLATORS: the command, the text before its first blank or tab, and
                  // the system's reason.
                  R"(ignored: neither "%s" nor its program part "%s" is executable: %s)",
                  command.c_str(), program.c_str(), execute_refusal(program));
    warn_if_relative(out, command, place);
}

// The accepted line and what about it will surprise.
void report_accepted(FILE *out, const description_line &line, const char *place)
{
    const tool_entry &entry = line.entry;
    // TRANSLATORS: a line that describes a tool: its command line, its name
    // as translated, its message domain and the directory of its catalogues.
    report_at(out, place, R"(accepted: command "%s", name "%s", domain "%s", directory "%s")",
              entry.command.c_str(), entry.name.c_str(), entry.text_domain.c_str(),
              entry.locale_dir.c_str());
    warn_if_relative(out, entry.command, place);
    if (line.field_count > 4)
        report_counted_at(out, place, "warning: %d field: those after the fourth are ignored",
                          "warning: %d fields: those after the fourth are ignored",
                          static_cast<unsigned long>(line.field_count), line.field_count);
    if (entry.text_domain == setup_domain && entry.locale_dir != setup_locale_dir)
        report_at(out, place,
                  R"(warning: the domain "%s" with the directory "%s": setup looks up its )"
                  "own texts there too",
                  setup_domain, entry.locale_dir.c_str());
    if (entry.text_domain == check_text_domain)
        report_at(out, place,
                  R"(warning: the domain "%s" is quarvel-check's own: it is not bound here, and )"
                  "the name is shown untranslated",
                  check_text_domain);
}

// Reports each thing the walk finds at once, and keeps only the accepted
// lines, which the menu is made of.
class check_reporter : public walk_reader {
public:
    explicit check_reporter(FILE *out) : out_(out) {}

    // Whether a directory that is missing counts as a fault.
    void set_missing_is_fault(bool missing_is_fault) { missing_is_fault_ = missing_is_fault; }
    bool found_fault() const { return found_fault_; }

    void directory_not_read(const std::string &directory, int reason) override;
    void directory_untrusted(const std::string &directory, const directory_judgement &way) override;
    void file_judged(const walked_file &file) override;
    void line_read(const walked_file &file, const description_line &line) override;
    void read_failed(const walked_file &file, int reason) override;

    // The lines that the menu leaves out for their names, then the menu.
    void report_menu();

private:
    // Returns whether the line's verdict is a fault.
    bool report_line(const description_line &line, const char *place);
    void keep_accepted(const tool_entry &entry, std::string place);
    void check_translation(const tool_entry &entry, const std::string &translated,
                           const char *place);
    std::vector<std::size_t> origins_of_rows(const tool_catalogue &menu) const;
    void report_repeated_names(const tool_catalogue &menu,
                               const std::vector<std::size_t> &origins) const;

    FILE *out_;
    bool missing_is_fault_ = false;
    bool found_fault_ = false;
    bool messages_translated_ = messages_are_translated();
    // The checker's own domain is never bound to what a line names.
    tool_name_translator translator_{check_text_domain};
    // The accepted lines in gathering order, their names translated, and
    // where each stands.
    tool_catalogue accepted_;
    std::vector<std::string> places_;
    // Domain and directory pairs already reported as having no catalogue.
    std::set<std::pair<std::string, std::string>> missing_catalogues_;
    // Those already reported as having a catalogue that root may not trust.
    std::set<std::pair<std::string, std::string>> untrusted_catalogues_;
};

void check_reporter::directory_not_read(const std::string &directory, int reason)
{
    if (reason != ENOENT || missing_is_fault_)
        found_fault_ = true;
    // TRANSLATORS: each line of the report begins with its place and a verdict
    // (accepted, ignored, passed over, warning, ...) before a colon; "setup"
    // is the name of the program, keep it. %s is the system's reason.
    report_at(out_, directory.c_str(), "directory not read: %s", std::strerror(reason));
}

void check_reporter::directory_untrusted(const std::string &directory,
                                         const directory_judgement &way)
{
    found_fault_ = true;
    report_untrusted_directory(out_, directory, way);
}

void check_reporter::file_judged(const walked_file &file)
{
    if (file.judgement.verdict == file_verdict::passed_over_by_name) {
        report_name_mark(out_, file);
    } else if (file.judgement.verdict != file_verdict::readable) {
        found_fault_ = true;
        report_unread_file(out_, file);
    }
}

void check_reporter::read_failed(const walked_file &file, int reason)
{
    found_fault_ = true;
    report_at(out_, file.path.c_str(), "read error: %s: setup reads no further",
              std::strerror(reason));
}

void check_reporter::line_read(const walked_file &file, const description_line &line)
{
    // The rest of a line cut at "#", CR or NUL is part of what was cut.
    if (line.verdict == line_verdict::rest_of_cut_line)
        return;
    // The report would leave a line out without saying so.
    if (line.verdict == line_verdict::not_held)
        throw std::bad_alloc();
    std::string place = line_place(file, line);
    if (line.piece_index > 0)
        report_counted_at(out_, place.c_str(),
                          "warning: the line goes on past %zu byte: setup reads this piece as a "
                          "line of its own",
                          "warning: the line goes on past %zu bytes: setup reads this piece as "
                          "a line of its own",
                          longest_line_piece, longest_line_piece);
    if (report_line(line, place.c_str()))
        found_fault_ = true;
    if (line.verdict == line_verdict::accepted)
        keep_accepted(line.entry, std::move(place));
}

bool check_reporter::report_line(const description_line &line, const char *place)
{
    const std::string &command = line.entry.command;
    switch (line.verdict) {
    case line_verdict::accepted:
        report_accepted(out_, line, place);
        return false;
    case line_verdict::no_field:
        report_at(out_, place, R"(ignored: no field (empty, a comment or only "|"))");
        return false;
    case line_verdict::blank_in_front:
        // An indented comment leaves a field of blanks and nothing else.
        if (line.field_count == 1 && only_blanks_and_tabs(command)) {
            report_at(out_, place, "ignored: only blanks and tabs, no command");
            return false;
        }
        report_at(out_, place, R"(ignored: the command "%s" begins with a blank or tab)",
                  command.c_str());
        return true;
    case line_verdict::not_executable:
        report_not_executable(out_, command, place);
        return true;
    case line_verdict::rest_of_cut_line:
    case line_verdict::not_held:
        break;
    }
    return false;
}

// Translates the name as setup will, in gathering order with its own
// binding, and keeps the line for the menu.
void check_reporter::keep_accepted(const tool_entry &entry, std::string place)
{
    tool_entry translated = entry;
    translated.name = translator_.translate(entry);
    check_translation(entry, translated.name, place.c_str());
    accepted_.push_back(std::move(translated));
    places_.push_back(std::move(place));
}

// A name that stays as it was has no translation for setup to show: say
// whether its catalogue may not be trusted, lacks it, or is missing.
void check_reporter::check_translation(const tool_entry &entry, const std::string &translated,
                                       const char *place)
{
    if (!messages_translated_ || translated != entry.name || entry.text_domain == check_text_domain)
        return;
    auto domain_place = std::make_pair(entry.text_domain, entry.locale_dir);
    catalogue_judgement judgement = judge_message_catalogues(entry.locale_dir, entry.text_domain);
    if (!is_usable(judgement)) {
        if (untrusted_catalogues_.insert(domain_place).second)
            report_untrusted_catalogue(out_, entry.text_domain, judgement, place);
        return;
    }
    std::string catalogue = find_message_catalogue(entry.locale_dir, entry.text_domain);
    if (!catalogue.empty())
        // TRANSLATORS: the tool's name, then the path of the catalogue file.
        report_at(out_, place, R"(warning: "%s" is not translated by %s)", entry.name.c_str(),
                  catalogue.c_str());
    else if (missing_catalogues_.insert(domain_place).second)
        report_at(out_, place,
                  R"(warning: no catalogue %s: the names of the domain "%s" stay untranslated)",
                  language_catalogue_path(entry.locale_dir, entry.text_domain).c_str(),
                  entry.text_domain.c_str());
}

// The accepted line each row of the menu comes from. Of the lines equal in
// every field, ordering keeps the first in gathering order, as its sort is
// stable.
std::vector<std::size_t> check_reporter::origins_of_rows(const tool_catalogue &menu) const
{
    std::unordered_map<std::string_view, std::size_t> row_of_name;
    for (std::size_t row = 0; row < menu.size(); ++row)
        row_of_name.emplace(menu[row].name, row);
    constexpr std::size_t unknown = -1;
    std::vector<std::size_t> origins(menu.size(), unknown);
    for (std::size_t i = 0; i < accepted_.size(); ++i) {
        auto found = row_of_name.find(accepted_[i].name);
        if (found != row_of_name.end() && origins[found->second] == unknown &&
            accepted_[i] == menu[found->second])
            origins[found->second] = i;
    }
    return origins;
}

// Each accepted line that the menu leaves out, with the line whose entry
// stays under the same name.
void check_reporter::report_repeated_names(const tool_catalogue &menu,
                                           const std::vector<std::size_t> &origins) const
{
    std::vector<bool> shown(accepted_.size());
    std::unordered_map<std::string_view, std::size_t> origin_of_name;
    for (std::size_t row = 0; row < menu.size(); ++row) {
        shown[origins[row]] = true;
        origin_of_name[menu[row].name] = origins[row];
    }
    for (std::size_t i = 0; i < accepted_.size(); ++i) {
        if (shown[i])
            continue;
        auto kept = origin_of_name.find(accepted_[i].name);
        if (kept != origin_of_name.end())
            report_at(out_, places_[i].c_str(),
                      // TRANSLATORS: the repeated name, then the place FILE:LINE of the line
                      // whose tool the menu keeps.
                      R"(warning: not shown: the name "%s" is also that of %s, which stays)",
                      accepted_[i].name.c_str(), places_[kept->second].c_str());
    }
}

void check_reporter::report_menu()
{
    const char *locale = std::setlocale(LC_MESSAGES, nullptr);
    if (accepted_.empty()) {
        // TRANSLATORS: %s is the name of a locale, such as "de_DE.UTF-8".
        print_report_line(out_, "menu in the locale %s: empty", locale);
        return;
    }
    tool_catalogue menu = accepted_;
    order_tool_catalogue(menu);
    std::vector<std::size_t> origins = origins_of_rows(menu);
    report_repeated_names(menu, origins);

    print_report_line(out_, "menu in the locale %s:", locale);
    char label[row_label_size];
    for (std::size_t row = 0; row < menu.size(); ++row) {
        format_row_label(menu[row].name.c_str(), label);
        // TRANSLATORS: the row's number from 1, its text between double quotes
        // as the menu shows it, and the place FILE:LINE of its line.
        print_report_line(out_, "row %zu: \"%s\" from %s", row + 1, label,
                          places_[origins[row]].c_str());
    }
}

// How setup judges what lies in directory: as in a drop-in directory only
// when it is one, found by its real path; elsewhere as it will be once
// installed there.
walk_place place_of(const std::string &directory)
{
    std::string real = real_path(directory);
    for (const char *drop_in : drop_in_directories)
        if (!real.empty() && real == real_path(drop_in))
            return walk_place::drop_in;
    return walk_place::as_installed;
}

// A file or directory named by the user. A file that leads into a drop-in
// directory, by a link or through linked directories, is read and judged
// there, as setup judges it; any other as it will be once installed.
void check_path(const std::string &operand, check_reporter &reporter)
{
    struct stat status;
    if (stat(operand.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
        std::string directory = without_trailing_slashes(operand);
        walk_directory(directory, place_of(directory), reporter);
        return;
    }
    std::string real = real_path(operand);
    if (!real.empty() && place_of(directory_part(real)) == walk_place::drop_in) {
        walk_file(real, walk_place::drop_in, reporter, operand);
        return;
    }
    walk_file(operand, walk_place::as_installed, reporter);
}

}  // namespace

int check_description_files(const std::vector<std::string> &paths, FILE *out)
{
    check_reporter reporter(out);
    if (paths.empty()) {
        for (const char *directory : drop_in_directories)
            walk_directory(directory, walk_place::drop_in, reporter);
    }
    reporter.set_missing_is_fault(true);
    for (const std::string &path : paths)
        check_path(path, reporter);
    reporter.report_menu();
    return reporter.found_fault() ? 1 : 0;
}
