// Gathers what setup makes of description files: each directory, file and
// line as the walk that setup gathers its catalogue with finds it, judged
// and reported at once, and the accepted lines kept for the menu.
#include "check_report.h"

#include <sys/stat.h>

#include <cerrno>
#include <clocale>
#include <new>
#include <set>

#include "check_menu.h"
#include "check_paths.h"
#include "check_text.h"
#include "drop_in_walk.h"
#include "message_catalogue.h"
#include "report_sink.h"
#include "tool_catalogue.h"
#include "verdict_text.h"

namespace {

bool only_blanks_and_tabs(const std::string &text)
{
    return text.find_first_not_of(" \t") == std::string::npos;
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

    // The lines that the menu leaves out for their names, then the menu.
    void report_menus() { ::report_menus(accepted_, options_, out_); }

private:
    void report_line(const description_line &line, const char *place);
    void note_where_found(const description_line &line, const std::string &staged,
                          const char *place);
    void keep_accepted(const walked_file &file, const description_line &line, const char *place);
    void check_translation(const tool_entry &entry, const std::string &translated,
                           const char *place);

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
    // Names looked up in the catalogue files themselves, never through
    // gettext's binding on this system, which would read the system's
    // catalogue in place of a staged tree's.
    bool direct_ =
        !options_.languages.empty() || options_.every_language || options_.tree.in_tree();
    bool messages_translated_ = messages_are_translated();
    // The checker's own domain is never bound to what a line names.
    tool_name_translator translator_{check_text_domain};
    accepted_lines accepted_;
    said_once said_;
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
        report_at(out_, place, finding_kind::note,
                  // TRANSLATORS: %s is the program's path under the staged tree.
                  "note: the program %s is found in the staged tree", staged.c_str());
    else
        report_at(out_, place, finding_kind::note,
                  // TRANSLATORS: %s is the program's path; the running system is the one
                  // quarvel-check runs on, as against the staged tree of a package.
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
    keep_line(accepted_, file.path, std::move(kept),
              {0, line.number, line.piece_index, rank_, !installed_});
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
    // Each domain and directory is judged once: reading its catalogues
    // through again for every name would cost a pass over them per line.
    const catalogue_judgement &judgement = translator_.judgement_of(entry);
    if (!is_usable(judgement)) {
        if (said_.first({"untrusted", entry.text_domain, entry.locale_dir}))
            report_untrusted_catalogue(out_, entry.text_domain, judgement, place);
        return;
    }
    // In C and C.UTF-8 the names are expected as written.
    if (!messages_translated_)
        return;
    std::string catalogue = find_message_catalogue(entry.locale_dir, entry.text_domain);
    if (!catalogue.empty())
        // TRANSLATORS: the tool's name, then the path of the catalogue file.
        report_at(out_, place, finding_kind::warning, R"(warning: "%s" is not translated by %s)",
                  entry.name.c_str(), catalogue.c_str());
    else if (said_.first({"missing", entry.text_domain, entry.locale_dir}))
        report_at(out_, place, finding_kind::warning,
                  R"(warning: no catalogue %s: the names of the domain "%s" stay untranslated)",
                  language_catalogue_path(entry.locale_dir, entry.text_domain).c_str(),
                  entry.text_domain.c_str());
}

// The files and directories named, or else the drop-in directories, then
// with --with-installed the drop-in directories for the menu alone.
void gather(const std::vector<std::string> &paths, const check_options &options,
            check_reporter &reporter)
{
    path_resolver drop_ins = drop_in_resolver(options.tree);
    auto walk_drop_ins = [&] {
        reporter.set_rank(0);
        walk_directory(drop_ins, drop_in_directories[0], reporter);
        reporter.set_rank(2);
        walk_directory(drop_ins, drop_in_directories[1], reporter);
    };
    if (paths.empty())
        walk_drop_ins();
    reporter.set_missing_is_fault(true);
    reporter.set_rank(1);
    for (const std::string &path : paths) {
        check_operand operand = resolve_operand(path, options.tree);
        if (operand.is_directory) {
            walk_directory(operand.resolver, operand.path, reporter);
            continue;
        }
        if (!operand.replaces.empty())
            reporter.replaces_installed(operand.replaces);
        walk_file(operand.resolver, operand.path, reporter, operand.shown_as);
    }
    if (options.with_installed && !paths.empty()) {
        reporter.begin_installed();
        walk_drop_ins();
        reporter.end_installed();
    }
}

}  // namespace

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
    gather(paths, effective, reporter);
    reporter.report_menus();
    return reporter.found_fault() ? 1 : 0;
}
