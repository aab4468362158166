// Fuzzes the reading of one tool description file. The bytes are the
// file; every entry read from it must keep the rules of the format and be
// the entry that a plain reading of the same bytes gives, line by line.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "description_file.h"
#include "tool_catalogue.h"

namespace {

constexpr char file_name[] = "tools";
constexpr std::size_t longest_line = 2047;

// Commands are tested for execute permission from the working directory,
// so each input is read in a directory that holds programs with one-letter
// names, a file that is not executable and a directory: short inputs name
// them. Between inputs the fuzzer works where it was started, where its
// corpus paths lead.
std::string work_directory;
int work_directory_fd = -1;
int start_directory_fd = -1;

void remove_work_directory()
{
    std::error_code ignored;
    std::filesystem::remove_all(work_directory, ignored);
}

void make_work_directory()
{
    std::string pattern =
        (std::filesystem::temp_directory_path() / "description-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        std::abort();
    work_directory = pattern;
    std::atexit(remove_work_directory);
    for (char name = 'a'; name <= 'h'; ++name) {
        std::string program = work_directory + "/" + name;
        std::ofstream(program) << "#!/bin/sh\n";
        chmod(program.c_str(), 0755);
    }
    std::ofstream(work_directory + "/n") << "not a program\n";
    std::filesystem::create_directory(work_directory + "/x");
    work_directory_fd = open(work_directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    start_directory_fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (work_directory_fd < 0 || start_directory_fd < 0)
        std::abort();
}

class in_work_directory {
public:
    in_work_directory()
    {
        if (fchdir(work_directory_fd) != 0)
            std::abort();
    }
    ~in_work_directory()
    {
        if (fchdir(start_directory_fd) != 0)
            std::abort();
    }
    in_work_directory(const in_work_directory &) = delete;
    in_work_directory &operator=(const in_work_directory &) = delete;
};

[[noreturn]] void fail(const char *rule, const std::string &detail)
{
    std::fprintf(stderr, "broken: %s: %s\n", rule, detail.c_str());
    std::abort();
}

// The command test of the format, written from its rules.
bool model_names_executable(const std::string &command)
{
    if (access(command.c_str(), X_OK) == 0)
        return true;
    std::size_t blank = command.find_first_of(" \t");
    return blank != std::string::npos && blank != 0 &&
           access(command.substr(0, blank).c_str(), X_OK) == 0;
}

struct expected_entry {
    std::string name, command, text_domain, locale_dir;
};

// The entry of one line as the format describes it, if the line gives one.
bool entry_of_line(std::string_view line, expected_entry *entry)
{
    line = line.substr(0, line.find('\0'));
    line = line.substr(0, line.find_first_of("\r\n#"));
    std::vector<std::string> fields;
    while (!line.empty()) {
        std::size_t bar = line.find('|');
        if (bar != 0)
            fields.emplace_back(line.substr(0, bar));
        line.remove_prefix(bar == std::string_view::npos ? line.size() : bar + 1);
    }
    if (fields.empty() || !model_names_executable(fields[0]))
        return false;
    fields.resize(std::max<std::size_t>(fields.size(), 4));
    *entry = {fields[1].empty() ? fields[0] : fields[1], fields[0],
              fields[2].empty() ? "setup" : fields[2],
              fields[3].empty() ? "/usr/share/locale" : fields[3]};
    return true;
}

// Lines of at most 2047 bytes each, a line feed included; longer ones are
// cut into pieces of that size, each read as a line of its own, except
// that a cut at "#", CR or NUL lasts to the end of the physical line.
std::vector<expected_entry> expected_entries(std::string_view bytes)
{
    std::vector<expected_entry> entries;
    bool rest_cut = false;
    while (!bytes.empty()) {
        std::size_t length = std::min(bytes.size(), longest_line);
        std::size_t feed = bytes.substr(0, length).find('\n');
        bool ends_line =
            feed != std::string_view::npos || length == bytes.size() || bytes[length] == '\n';
        if (feed != std::string_view::npos)
            length = feed + 1;
        std::string_view piece = bytes.substr(0, length);
        expected_entry entry;
        if (!rest_cut && entry_of_line(piece, &entry))
            entries.push_back(entry);
        if (!rest_cut)
            rest_cut = piece.find_first_of(std::string_view("#\r\0", 3)) != std::string_view::npos;
        if (ends_line) {
            rest_cut = false;
            if (feed == std::string_view::npos && length < bytes.size())
                ++length;  // the line feed right after a full piece
        }
        bytes.remove_prefix(length);
    }
    return entries;
}

void check_field(const char *what, const std::string &field)
{
    if (field.empty())
        fail("no field is empty", what);
    if (field.find_first_of(std::string_view("|#\r\n\0", 5)) != std::string::npos)
        fail("no field holds |, #, CR, LF or NUL", field);
    if (field.size() > longest_line)
        fail("no field is longer than a line", what);
}

void check_entry(const tool_entry &entry, const expected_entry &expected)
{
    check_field("name", entry.name);
    check_field("command", entry.command);
    check_field("text_domain", entry.text_domain);
    check_field("locale_dir", entry.locale_dir);
    if (entry.file_name != file_name)
        fail("the file name is the file's", entry.file_name);
    if (!model_names_executable(entry.command))
        fail("the command names an executable program", entry.command);
    if (entry.name != expected.name || entry.command != expected.command ||
        entry.text_domain != expected.text_domain || entry.locale_dir != expected.locale_dir)
        fail("the entry is the line's", entry.command + " / " + expected.command);
}

tool_catalogue read_bytes(const std::uint8_t *data, std::size_t size)
{
    tool_catalogue catalogue;
    FILE *file = fmemopen(const_cast<std::uint8_t *>(data), size, "r");
    if (file == nullptr)
        std::abort();
    read_description_lines(file, file_name, [&catalogue](const description_line &line) {
        if (line.verdict == line_verdict::accepted)
            catalogue.push_back(line.entry);
    });
    std::fclose(file);
    return catalogue;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int * /*argc*/, char *** /*argv*/)
{
    make_work_directory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    in_work_directory here;
    tool_catalogue catalogue = read_bytes(data, size);
    std::vector<expected_entry> expected =
        expected_entries({reinterpret_cast<const char *>(data), size});
    if (catalogue.size() != expected.size())
        fail("one entry for each line that names a program",
             std::to_string(catalogue.size()) + " instead of " + std::to_string(expected.size()));
    for (std::size_t i = 0; i < catalogue.size(); ++i)
        check_entry(catalogue[i], expected[i]);
    return 0;
}
