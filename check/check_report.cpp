// Reports what setup makes of description files, file by file and line by
// line, with the menu that results; every verdict comes from setup's own
// catalogue code.
#include "check_report.h"

#include <dirent.h>
#include <libintl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

#include "message_catalogue.h"
#include "check_text.h"
#include "description_file.h"
#include "drop_in_file.h"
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

std::string name_part(const std::string &path)
{
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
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

// Why access refuses path for execution.
const char *execute_refusal(const std::string &path)
{
    return access(path.c_str(), X_OK) == 0 ? "" : std::strerror(errno);
}

// The files are read twice. The first time, silently, gathers the tools
// and translates their names in a message state as fresh as setup's: no
// lookup of the check's own texts comes before them, as none of setup's
// does, and gettext's answers can depend on the lookups before. The second
// time reports, line by line.
class description_check {
public:
    description_check();

    // Reads the paths, or the drop-in directories when there are none,
    // writing the report on out; gathers the tools while out is null.
    void read(const std::vector<std::string> &paths, FILE *out);
    // Translates the names gathered, as setup does once it has read all.
    void translate();
    // Names repeated after translation, and the menu.
    void report_menu(FILE *out);

    bool found_fault() const { return found_fault_; }

private:
    // A file or directory named by the user.
    void check_path(const std::string &path);
    // Every entry of a directory, in listing order. A missing directory is
    // a fault only when missing_is_fault is set.
    void check_directory(const std::string &directory, bool missing_is_fault);
    void check_file(const std::string &path, const std::string &name, bool judge_owner_and_mode);
    void report_unread_file(const std::string &path, file_verdict verdict, int reason);
    void check_lines(FILE *file, const std::string &path, const std::string &name);
    void report_line(const description_line &line, const std::string &place, bool later_piece);
    void report_blank_in_front(const std::string &command, const std::string &place);
    void report_not_executable(const tool_entry &entry, const std::string &place);
    void report_accepted(const description_line &line, const std::string &place);
    void check_translation(std::size_t index, const std::string &place);
    void warn_if_relative(const std::string &command, const std::string &place);
    void report_repeated_names();
    bool in_drop_in_directory(const std::string &directory) const;

    FILE *out_ = nullptr;
    bool found_fault_ = false;
    bool messages_translated_ = messages_are_translated();
    std::vector<std::string> drop_in_real_paths_;
    // The accepted lines in gathering order, where each stands, and its
    // name as translated; while reporting, the next one to come.
    tool_catalogue gathered_;
    std::vector<std::string> places_;
    std::vector<std::string> translated_names_;
    std::size_t next_accepted_ = 0;
    // The gathered entries, translated, each carrying its place in
    // gathering order in its command, which setup's preparing never reads.
    tool_catalogue menu_;
    // Domain and directory pairs already reported as having no catalogue.
    std::set<std::pair<std::string, std::string>> missing_catalogues_;
};

description_check::description_check()
{
    for (const char *directory : drop_in_directories)
        if (std::string real = real_path(directory); !real.empty())
            drop_in_real_paths_.push_back(real);
}

// Owner and mode count only where setup reads: a file in a package's build
// tree belongs to the builder and is installed root:root 0644.
bool description_check::in_drop_in_directory(const std::string &directory) const
{
    return std::ranges::find(drop_in_real_paths_, real_path(directory)) !=
           drop_in_real_paths_.end();
}

void description_check::read(const std::vector<std::string> &paths, FILE *out)
{
    out_ = out;
    next_accepted_ = 0;
    if (paths.empty())
        for (const char *directory : drop_in_directories)
            check_directory(directory, false);
    for (const std::string &path : paths)
        check_path(path);
}

void description_check::translate()
{
    menu_ = gathered_;
    for (std::size_t i = 0; i < menu_.size(); ++i)
        menu_[i].command = std::to_string(i);
    translate_tool_names(menu_);
    for (const tool_entry &entry : menu_)
        translated_names_.push_back(entry.name);
}

void description_check::check_path(const std::string &path)
{
    struct stat status;
    if (stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
        check_directory(without_trailing_slashes(path), true);
        return;
    }
    check_file(path, name_part(path), in_drop_in_directory(directory_part(path)));
}

void description_check::check_directory(const std::string &directory, bool missing_is_fault)
{
    DIR *listing = opendir(directory.c_str());
    if (listing == nullptr) {
        int reason = errno;
        if (reason != ENOENT || missing_is_fault)
            found_fault_ = true;
        // TRANSLATORS: each line of the report begins with its place and a verdict
        // (accepted, ignored, passed over, warning, ...) before a colon; "setup"
        // is the name of the program, keep it. %s is the system's reason.
        report_at(out_, directory.c_str(), "directory not read: %s", std::strerror(reason));
        return;
    }
    bool judge_owner_and_mode = in_drop_in_directory(directory);
    while (const dirent *entry = readdir(listing)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        std::string path = directory;
        path += '/';
        path += name;
        check_file(path, name, judge_owner_and_mode);
    }
    closedir(listing);
}

void description_check::check_file(const std::string &path, const std::string &name,
                                   bool judge_owner_and_mode)
{
    // Setup tests its drop-in directory's path joined to the name; neither
    // directory's path holds a mark, so the name alone decides.
    if (const char *mark = passed_over_mark("/" + name)) {
        if (std::strcmp(mark, "/.") == 0)
            report_at(out_, path.c_str(), "passed over: the name begins with a dot");
        else
            // TRANSLATORS: %s is the mark in the name, such as ".dpkg-old" or "~".
            report_at(out_, path.c_str(), R"(passed over: the name contains "%s")", mark);
        return;
    }
    open_file file;
    file_verdict verdict = open_description_file(path, judge_owner_and_mode, file);
    if (verdict != file_verdict::readable) {
        report_unread_file(path, verdict, errno);
        return;
    }
    check_lines(file.get(), path, name);
}

void description_check::report_unread_file(const std::string &path, file_verdict verdict,
                                           int reason)
{
    found_fault_ = true;
    const char *place = path.c_str();
    struct stat status {};
    bool known = stat(place, &status) == 0;
    switch (verdict) {
    case file_verdict::readable:
    case file_verdict::passed_over_by_name:
        break;
    case file_verdict::cannot_open:
        report_at(out_, place, "passed over: cannot be opened: %s", std::strerror(reason));
        break;
    case file_verdict::not_regular_file:
        if (known && S_ISDIR(status.st_mode))
            report_at(out_, place, "passed over: a directory, not a regular file");
        else if (known && S_ISFIFO(status.st_mode))
            report_at(out_, place, "passed over: a FIFO, not a regular file");
        else if (known && (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)))
            report_at(out_, place, "passed over: a device, not a regular file");
        else
            report_at(out_, place, "passed over: not a regular file");
        break;
    case file_verdict::not_owned_by_root:
        // TRANSLATORS: %u is the number of the user who owns the file.
        report_at(out_, place, "passed over: owned by user ID %u, not by root",
                  static_cast<unsigned>(status.st_uid));
        break;
    case file_verdict::writable_by_others:
        // TRANSLATORS: %04o is the file's mode in octal, such as 0664.
        report_at(out_, place, "passed over: its mode %04o lets group or others write it",
                  static_cast<unsigned>(status.st_mode & 07777));
        break;
    }
}

void description_check::check_lines(FILE *file, const std::string &path, const std::string &name)
{
    int number = 0;
    std::size_t piece = 0;
    read_description_lines(file, name, [&](const description_line &line) {
        piece = line.number == number ? piece + 1 : 0;
        number = line.number;
        // A later piece of a long line starts at a column of its own.
        std::string place = path + ":" + std::to_string(line.number);
        if (piece > 0)
            place += ":" + std::to_string(piece * longest_line_piece + 1);
        report_line(line, place, piece > 0);
    });
    if (std::ferror(file) != 0) {
        found_fault_ = true;
        report_at(out_, path.c_str(), "read error: %s: setup reads no further",
                  std::strerror(errno));
    }
}

void description_check::report_line(const description_line &line, const std::string &place,
                                    bool later_piece)
{
    // The rest of a line cut at "#", CR or NUL is part of what was cut.
    if (line.verdict == line_verdict::rest_of_cut_line)
        return;
    const char *at = place.c_str();
    if (later_piece)
        report_at(out_, at,
                  "warning: the line goes on past %zu bytes: setup reads this piece as a line "
                  "of its own",
                  longest_line_piece);
    const std::string &command = line.entry.command;
    switch (line.verdict) {
    case line_verdict::accepted:
        report_accepted(line, place);
        break;
    case line_verdict::no_field:
        report_at(out_, at, R"(ignored: no field (empty, a comment or only "|"))");
        break;
    case line_verdict::blank_in_front:
        // An indented comment leaves a field of blanks and nothing else.
        if (line.field_count == 1 && only_blanks_and_tabs(command))
            report_at(out_, at, "ignored: only blanks and tabs, no command");
        else
            report_blank_in_front(command, place);
        break;
    case line_verdict::not_executable:
        report_not_executable(line.entry, place);
        break;
    case line_verdict::rest_of_cut_line:
        break;
    }
}

void description_check::report_blank_in_front(const std::string &command, const std::string &place)
{
    found_fault_ = true;
    report_at(out_, place.c_str(), R"(ignored: the command "%s" begins with a blank or tab)",
              command.c_str());
}

void description_check::report_not_executable(const tool_entry &entry, const std::string &place)
{
    found_fault_ = true;
    const std::string &command = entry.command;
    std::string program = command_program_part(command);
    if (program.empty())
        // TRANSLATORS: the command, then the system's reason.
        report_at(out_, place.c_str(), R"(ignored: "%s" is not executable: %s)", command.c_str(),
                  execute_refusal(command));
    else
        report_at(out_, place.c_str(),
                  // TRANSLATORS: the command, the text before its first blank or tab, and
                  // the system's reason.
                  R"(ignored: neither "%s" nor its program part "%s" is executable: %s)",
                  command.c_str(), program.c_str(), execute_refusal(program));
    warn_if_relative(command, place);
}

void description_check::warn_if_relative(const std::string &command, const std::string &place)
{
    if (command.front() == '/')
        return;
    std::string program = command_program_part(command);
    report_at(out_, place.c_str(),
              R"(warning: "%s" is a relative path: setup tests it from the directory it is )"
              "started in",
              program.empty() ? command.c_str() : program.c_str());
}

void description_check::report_accepted(const description_line &line, const std::string &place)
{
    const tool_entry &entry = line.entry;
    const char *at = place.c_str();
    // TRANSLATORS: a line that describes a tool: its command line, its name
    // as translated, its message domain and the directory of its catalogues.
    report_at(out_, at, R"(accepted: command "%s", name "%s", domain "%s", directory "%s")",
              entry.command.c_str(), entry.name.c_str(), entry.text_domain.c_str(),
              entry.locale_dir.c_str());
    warn_if_relative(entry.command, place);
    if (line.field_count > 4)
        report_at(out_, at, "warning: %d fields: those after the fourth are ignored",
                  line.field_count);
    if (entry.text_domain == setup_domain && entry.locale_dir != setup_locale_dir)
        report_at(out_, at,
                  R"(warning: the domain "%s" with the directory "%s": setup looks up its )"
                  "own texts there too",
                  setup_domain, entry.locale_dir.c_str());
    if (out_ == nullptr) {
        gathered_.push_back(entry);
        places_.push_back(place);
    } else if (next_accepted_ < gathered_.size() && gathered_[next_accepted_] == entry) {
        // A file changed between the readings would not match.
        check_translation(next_accepted_++, place);
    }
}

// A name that stays as it was has no translation for setup to show: say
// whether its catalogue lacks it or there is no catalogue at all.
void description_check::check_translation(std::size_t index, const std::string &place)
{
    const tool_entry &entry = gathered_[index];
    if (!messages_translated_ || translated_names_[index] != entry.name)
        return;
    std::string catalogue = find_message_catalogue(entry.locale_dir, entry.text_domain);
    if (!catalogue.empty())
        // TRANSLATORS: the tool's name, then the path of the catalogue file.
        report_at(out_, place.c_str(), R"(warning: "%s" is not translated by %s)",
                  entry.name.c_str(), catalogue.c_str());
    else if (missing_catalogues_.emplace(entry.text_domain, entry.locale_dir).second)
        report_at(out_, place.c_str(),
                  R"(warning: no catalogue %s: the names of the domain "%s" stay untranslated)",
                  language_catalogue_path(entry.locale_dir, entry.text_domain).c_str(),
                  entry.text_domain.c_str());
}

// Each accepted line that the menu leaves out, with the line whose entry
// stays under the same name.
void description_check::report_repeated_names()
{
    std::vector<bool> shown(gathered_.size());
    std::map<std::string, std::size_t> shown_by_name;
    for (const tool_entry &entry : menu_) {
        std::size_t index = std::stoul(entry.command);
        shown[index] = true;
        shown_by_name[entry.name] = index;
    }
    for (std::size_t i = 0; i < gathered_.size(); ++i) {
        if (shown[i])
            continue;
        auto kept = shown_by_name.find(translated_names_[i]);
        if (kept != shown_by_name.end())
            report_at(out_, places_[i].c_str(),
                      // TRANSLATORS: the repeated name, then the place FILE:LINE of the line
                      // whose tool the menu keeps.
                      R"(warning: not shown: the name "%s" is also that of %s, which stays)",
                      translated_names_[i].c_str(), places_[kept->second].c_str());
    }
}

void description_check::report_menu(FILE *out)
{
    out_ = out;
    const char *locale = std::setlocale(LC_MESSAGES, nullptr);
    if (menu_.empty()) {
        // TRANSLATORS: %s is the name of a locale, such as "de_DE.UTF-8".
        print_translated(out_, "menu in the locale %s: empty\n", locale);
        return;
    }
    order_tool_catalogue(menu_);
    report_repeated_names();

    print_translated(out_, "menu in the locale %s:\n", locale);
    char label[row_label_size];
    for (std::size_t row = 0; row < menu_.size(); ++row) {
        format_row_label(menu_[row].name.c_str(), label);
        // TRANSLATORS: the row's number from 1, its text between double quotes
        // as the menu shows it, and the place FILE:LINE of its line.
        print_translated(out_, "row %zu: \"%s\" from %s\n", row + 1, label,
                         places_[std::stoul(menu_[row].command)].c_str());
    }
}

}  // namespace

int check_description_files(const std::vector<std::string> &paths, FILE *out)
{
    description_check check;
    check.read(paths, nullptr);
    check.translate();
    check.read(paths, out);
    check.report_menu(out);
    return check.found_fault() ? 1 : 0;
}
