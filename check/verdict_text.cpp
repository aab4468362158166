// What quarvel-check says of one file, one line or one catalogue: why it
// is passed over or ignored, what an accepted line will be, and why a
// domain's names stay untranslated.
#include "verdict_text.h"

#include <libintl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstring>

#include "check_text.h"

namespace {

// The domain and directory in which setup finds its own texts.
constexpr char setup_domain[] = "setup";
// Compared as text in report_accepted: an entry in the domain "setup" passes without a warning
// only if its directory is written exactly like this.
constexpr char setup_locale_dir[] = "/usr/share/locale";

// What is wrong with a malformed catalogue, in the checker's words.
const char *mo_problem_text(mo_problem problem)
{
    // There is no default label, so a compiler that checks switches over enumerations can point
    // out a value added to mo_problem that has no text here.
    switch (problem) {
    case mo_problem::none:
        break;
    case mo_problem::cannot_read:
        // The text becomes a %s argument of a longer message, so it is looked up here, with its
        // domain named rather than taken from the current one. Without a translation dcgettext
        // returns the English text, never null, and the caller must not free the result.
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
    case mo_problem::hash_search_endless:
        return dcgettext(check_text_domain, "a hash table whose search may never end", LC_MESSAGES);
    }
    // Reached for mo_problem::none: an empty string keeps the caller's %s valid.
    return "";
}

// Why access refuses path for execution.
const char *execute_refusal(const std::string &path)
{
    // The test is made afresh, as the callers have no error number at hand. errno is read only
    // after access has failed and before another call can change it. If the path passes by now,
    // the reason is empty. access judges by the real user ID, not the effective one.
    return access(path.c_str(), X_OK) == 0 ? "" : system_message(errno);
}

// Reached from report_unread_file for the verdict not_regular_file. Directories, FIFOs and devices
// are named as such; what is left, such as a socket, gets the general sentence.
void report_not_regular(report_sink &out, const walked_file &file)
{
    const char *place = file.path.c_str();
    // The file type is a number within the S_IFMT bits, not a set of flags, so it is masked out
    // and compared whole. S_IFBLK (0060000) contains the bits of S_IFDIR (0040000), and a test of
    // single bits would call a block device a directory.
    mode_t type = file.judgement.status.st_mode & S_IFMT;
    if (type == S_IFDIR)
        report_at(out, place, finding_kind::fault, "passed over: a directory, not a regular file");
    else if (type == S_IFIFO)
        report_at(out, place, finding_kind::fault, "passed over: a FIFO, not a regular file");
    else if (type == S_IFCHR || type == S_IFBLK)
        report_at(out, place, finding_kind::fault, "passed over: a device, not a regular file");
    else
        report_at(out, place, finding_kind::fault, "passed over: not a regular file");
}

void report_cannot_open(report_sink &out, const walked_file &file)
{
    const file_judgement &judgement = file.judgement;
    // A failed_path that is not empty means that the way to the file failed at that path, so the
    // message names it before the reason. Otherwise the file itself could not be opened, and its
    // own place is enough. judgement.error supplies the reason in both cases.
    if (!judgement.directory.failed_path.empty())
        report_at(out, file.path.c_str(), finding_kind::fault,
                  "passed over: cannot be opened: %s: %s", judgement.directory.failed_path.c_str(),
                  system_message(judgement.error));
    else
        report_at(out, file.path.c_str(), finding_kind::fault, "passed over: cannot be opened: %s",
                  system_message(judgement.error));
}

// Shared by report_accepted and report_not_executable, as the starting directory matters whether
// or not the command passed the test.
void warn_if_relative(report_sink &out, const std::string &command, const char *place)
{
    // The command must not be empty: front() of an empty string is undefined.
    if (command.front() == '/')
        return;
    // The message quotes the program without its arguments: for "bin/edit --new" it names
    // "bin/edit". If there is no separate program part, the whole command is quoted.
    std::string program = command_program_part(command);
    report_at(out, place, finding_kind::warning,
              R"(warning: "%s" is a relative path: setup tests it from the directory it is )"
              "started in",
              program.empty() ? command.c_str() : program.c_str());
}

}  // namespace

// Why a domain's names stay untranslated when root may not trust its
// catalogue.
void report_untrusted_catalogue(report_sink &out, const std::string &domain,
                                const catalogue_judgement &judgement, const char *at)
{
    // These pointers borrow from the arguments and serve only for the calls below.
    const char *path = judgement.path.c_str();
    const char *name = domain.c_str();
    const directory_judgement &way = judgement.directory;
    // The mask drops the file type and keeps the permissions with the set-ID and sticky bits:
    // 0100664 becomes 0664. The cast gives %04o the unsigned int it reads. This is the catalogue's
    // own mode; that of a directory on the way comes from way.mode.
    auto mode = static_cast<unsigned>(judgement.status.st_mode & 07777);
    switch (judgement.verdict) {
    // The file passed the tests of owner, mode and place, so what is left to report is its
    // content. Call this with a readable catalogue only when problem is not none, or the sentence
    // ends without a reason.
    case file_verdict::readable:
        report_at(out, at, finding_kind::warning,
                  R"(warning: the names of the domain "%s" stay untranslated: the catalogue %s )"
                  "is malformed: %s",
                  name, path, mo_problem_text(judgement.problem));
        break;
    case file_verdict::untrusted_directory:
        // Two reasons are told apart: a verdict other than not_owned_by_root is worded as one
        // about the mode, so way must hold a directory that failed.
        if (way.verdict == directory_verdict::not_owned_by_root)
            report_at(out, at, finding_kind::warning,
                      R"(warning: the names of the domain "%s" stay untranslated: the )"
                      "directory %s is owned by user ID %u, not by root",
                      name, way.failed_path.c_str(), way.owner);
        else
            report_at(out, at, finding_kind::warning,
                      R"(warning: the names of the domain "%s" stay untranslated: the )"
                      "directory %s has the mode %04o, which lets group or others write it",
                      name, way.failed_path.c_str(), way.mode);
        break;
    case file_verdict::not_owned_by_root:
        report_at(out, at, finding_kind::warning,
                  R"(warning: the names of the domain "%s" stay untranslated: the catalogue %s )"
                  "is owned by user ID %u, not by root",
                  name, path, static_cast<unsigned>(judgement.status.st_uid));
        break;
    case file_verdict::writable_by_others:
        report_at(out, at, finding_kind::warning,
                  R"(warning: the names of the domain "%s" stay untranslated: the catalogue %s )"
                  "has the mode %04o, which lets group or others write it",
                  name, path, mode);
        break;
    case file_verdict::hard_linked:
        // The link count is passed twice: first to choose between the two sentences, then as the
        // value for %u. One argument list serves both sentences, so they must take name, path and
        // count in the same order.
        report_counted_at(
            out, at, finding_kind::warning,
            R"(warning: the names of the domain "%s" stay untranslated: the catalogue %s )"
            "has %u hard link, not one",
            R"(warning: the names of the domain "%s" stay untranslated: the catalogue %s )"
            "has %u hard links, not one",
            judgement.status.st_nlink, name, path,
            static_cast<unsigned>(judgement.status.st_nlink));
        break;
    // One sentence covers the other verdicts, among them cannot_open, not_regular_file and
    // on_pseudo_file_system. A verdict added to file_verdict lands here without a compiler's
    // notice, unlike in report_unread_file.
    default:
        report_at(out, at, finding_kind::warning,
                  R"(warning: the names of the domain "%s" stay untranslated: the catalogue %s )"
                  "is not a regular file on a real file system, or cannot be opened",
                  name, path);
        break;
    }
}

// Where a line stands: FILE:LINE, and the column of a later piece of a
// long line, which starts a line of its own for setup.
std::string line_place(const std::string &path, int number, int piece_index)
{
    std::string place = path + ":" + std::to_string(number);
    if (piece_index > 0)
        place += ":" + std::to_string(piece_index * longest_line_piece + 1);
    return place;
}

// A name mark is reported as a note, not as a fault like the findings of report_unread_file.
// file.mark must point to a string, as strcmp cannot take null.
void report_name_mark(report_sink &out, const walked_file &file)
{
    // The slash in this mark ties the dot to the start of the name. Quoted as it stands it would
    // puzzle the reader, since the name itself holds no slash, so this case has its own sentence.
    if (std::strcmp(file.mark, "/.") == 0)
        report_at(out, file.path.c_str(), finding_kind::note,
                  "passed over: the name begins with a dot");
    else
        report_at(out, file.path.c_str(), finding_kind::note,
                  // TRANSLATORS: %s is the mark in the name, such as ".dpkg-old" or "~".
                  R"(passed over: the name contains "%s")", file.mark);
}

// Names the directory that failed, as reached with links resolved.
void report_untrusted_directory(report_sink &out, const std::string &place,
                                const directory_judgement &way)
{
    // Root reading a file for another user: what that user could lead it
    // to is not quoted.
    if (way.policy == trust_policy::root_reach) {
        // Both messages name the directory and its owner or mode, and nothing found beyond it.
        if (way.verdict == directory_verdict::not_owned_by_root)
            report_at(out, place.c_str(), finding_kind::fault,
                      "not read: the way to it passes %s, which user ID %u owns: root quotes "
                      "nothing of it",
                      way.failed_path.c_str(), way.owner);
        else
            report_at(out, place.c_str(), finding_kind::fault,
                      "not read: the way to it passes %s, whose mode %04o lets group or others "
                      "change it: root quotes nothing of it",
                      way.failed_path.c_str(), way.mode);
        // Ends here so that the same directory is not reported a second time in the words for
        // setup's own reading.
        return;
    }
    if (way.verdict == directory_verdict::not_owned_by_root)
        report_at(out, place.c_str(), finding_kind::fault,
                  "passed over: the directory %s is owned by user ID %u, not by root",
                  way.failed_path.c_str(), way.owner);
    else
        report_at(out, place.c_str(), finding_kind::fault,
                  "passed over: the directory %s has the mode %04o, which lets group or others "
                  "write it",
                  way.failed_path.c_str(), way.mode);
}

// A file that setup does not read for what it is.
void report_unread_file(report_sink &out, const walked_file &file)
{
    const char *place = file.path.c_str();
    const struct stat &status = file.judgement.status;
    // As in mo_problem_text there is no default label, so that a new verdict without a message can
    // be noticed when compiling.
    switch (file.judgement.verdict) {
    case file_verdict::readable:
    // Neither verdict writes anything here. A file passed over by name is the business of
    // report_name_mark, which knows the mark.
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
        report_at(out, place, finding_kind::fault, "passed over: owned by user ID %u, not by root",
                  static_cast<unsigned>(status.st_uid));
        break;
    case file_verdict::writable_by_others:
        report_at(out, place, finding_kind::fault,
                  // TRANSLATORS: %04o is the file's mode in octal, such as 0664.
                  "passed over: its mode %04o lets group or others write it",
                  static_cast<unsigned>(status.st_mode & 07777));
        break;
    case file_verdict::hard_linked:
        // The count goes in twice, to choose the sentence and to fill its %u; a file with three
        // names gives "it has 3 hard links".
        report_counted_at(out, place, finding_kind::fault,
                          "passed over: it has %u hard link, not one",
                          "passed over: it has %u hard links, not one", status.st_nlink,
                          static_cast<unsigned>(status.st_nlink));
        break;
    case file_verdict::on_pseudo_file_system:
        report_at(out, place, finding_kind::fault,
                  "passed over: on a file system that the kernel makes up (proc, sysfs and "
                  "the like)");
        break;
    case file_verdict::replaced_while_opened:
        report_at(out, place, finding_kind::fault, "passed over: replaced while it was opened");
        break;
    // The limit is cast because %zu reads a size_t from the variable arguments, whatever type the
    // constant has.
    case file_verdict::too_large:
        // TRANSLATORS: %zu is the largest size setup reads, in bytes.
        report_at(out, place, finding_kind::fault, "passed over: larger than %zu bytes",
                  static_cast<std::size_t>(most_description_bytes));
        break;
    case file_verdict::untrusted_directory:
        report_untrusted_directory(out, file.path, file.judgement.directory);
        break;
    }
}

void report_not_executable(report_sink &out, const std::string &command, const char *place)
{
    // Decides which sentence follows. For "edit --new" both the whole text and "edit" are named,
    // and the system's reason is the one for "edit". Without a program part the reason belongs to
    // the whole command.
    std::string program = command_program_part(command);
    if (program.empty())
        // TRANSLATORS: the command, then the system's reason.
        report_at(out, place, finding_kind::fault, R"(ignored: "%s" is not executable: %s)",
                  command.c_str(), execute_refusal(command));
    else
        report_at(out, place, finding_kind::fault,
                  // TRANSLATORS: the command, the text before its first blank or tab, and
                  // the system's reason.
                  R"(ignored: neither "%s" nor its program part "%s" is executable: %s)",
                  command.c_str(), program.c_str(), execute_refusal(program));
    // Follows the fault because a relative command may have failed only for the directory it was
    // tested from.
    warn_if_relative(out, command, place);
}

// The accepted line and what about it will surprise.
void report_accepted(report_sink &out, const description_line &line, const char *place)
{
    const tool_entry &entry = line.entry;
    // The note comes first and the warnings after it. Each warning has its own test and none ends
    // the function, so one line can draw several. The quotation marks make a stray blank at either
    // end of a field visible.
    report_at(out, place, finding_kind::note,
              // TRANSLATORS: a line that describes a tool: its command line, its name
              // as translated, its message domain and the directory of its catalogues.
              R"(accepted: command "%s", name "%s", domain "%s", directory "%s")",
              entry.command.c_str(), entry.name.c_str(), entry.text_domain.c_str(),
              entry.locale_dir.c_str());
    warn_if_relative(out, entry.command, place);
    // "a|b|c|d|e" has five fields and is still accepted; the warning gives the count 5. The count
    // is passed as unsigned long to choose the sentence and again, in its own type, for %d.
    if (line.field_count > 4)
        report_counted_at(out, place, finding_kind::warning,
                          "warning: %d field: those after the fourth are ignored",
                          "warning: %d fields: those after the fourth are ignored",
                          static_cast<unsigned long>(line.field_count), line.field_count);
    // Both conditions are needed: the domain "setup" with its usual directory is no surprise, and
    // another domain may have its catalogues elsewhere.
    if (entry.text_domain == setup_domain && entry.locale_dir != setup_locale_dir)
        report_at(out, place, finding_kind::warning,
                  R"(warning: the domain "%s" with the directory "%s": setup looks up its )"
                  "own texts there too",
                  setup_domain, entry.locale_dir.c_str());
    // In "edit|editor|Disk Editor" a name stands third, where the domain belongs, and its blank
    // gives it away. The line stays accepted, as this is only a guess.
    if (entry.text_domain.find_first_of(" \t") != std::string::npos)
        report_at(out, place, finding_kind::warning,
                  R"(warning: the domain "%s" holds a blank: the fields are probably out of )"
                  "order",
                  entry.text_domain.c_str());
    // Tested apart from the domain, so a line with blanks in both fields gets both warnings.
    if (entry.locale_dir.find_first_of(" \t") != std::string::npos)
        report_at(out, place, finding_kind::warning,
                  R"(warning: the directory "%s" holds a blank: the fields are probably out )"
                  "of order",
                  entry.locale_dir.c_str());
    // Binding this domain to the entry's directory would also send the checker's own lookups
    // there, such as those in mo_problem_text.
    if (entry.text_domain == check_text_domain)
        report_at(out, place, finding_kind::warning,
                  R"(warning: the domain "%s" is quarvel-check's own: it is not bound here, and )"
                  "the name is shown untranslated",
                  check_text_domain);
}
