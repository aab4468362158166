// Reads one tool description file: one tool per line, fields split at "|",
// "#" opening a comment.
#include "tool_catalogue.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

// The defaults of the third and fourth fields.
char default_text_domain[] = "setup";
char default_locale_dir[] = "/usr/share/locale";

// Room for 2047 bytes of a line and the terminator; longer lines are read
// in pieces of that size.
constexpr int line_buffer_size = 2048;

// Command, name, domain and directory; later fields are ignored.
constexpr int used_field_count = 4;

// The command must name an executable program: either the whole field, or
// the text before its first blank or tab.
bool names_executable(const char *command)
{
    if (access(command, X_OK) == 0)
        return true;
    const char *separator = std::strpbrk(command, " \t");
    if (separator == nullptr || separator == command)
        return false;
    char program[line_buffer_size];
    std::size_t length = static_cast<std::size_t>(separator - command);
    std::memcpy(program, command, length);
    program[length] = '\0';
    return access(program, X_OK) == 0;
}

// Splits at runs of "|" and keeps at most the used fields; gives their count.
int split_fields(char *line, char *fields[used_field_count])
{
    int count = 0;
    for (char *field = std::strtok(line, "|"); field != nullptr && count < used_field_count;
         field = std::strtok(nullptr, "|"))
        fields[count++] = field;
    return count;
}

// Frees the copies of a line that could not be stored whole. The defaults,
// and a name that is the command's copy, are no copies of their own.
void free_copies(const tool_entry &entry, int field_count)
{
    std::free(entry.command);
    if (field_count > 1)
        std::free(entry.name);
    if (field_count > 2)
        std::free(entry.text_domain);
    if (field_count > 3)
        std::free(entry.locale_dir);
    std::free(entry.file_name);
}

// Copies the fields into a new record at the end of the catalogue. A line
// that cannot be stored for lack of memory is left out, and nothing of it
// is kept.
void append_entry(char *const fields[], int field_count, const char *file_name,
                  tool_catalogue *catalogue)
{
    // Room first, so that a failed growth leaves no copies behind.
    std::size_t grown = static_cast<std::size_t>(catalogue->count) + 1;
    void *entries = std::realloc(catalogue->entries, grown * sizeof(tool_entry));
    if (entries == nullptr)
        return;
    catalogue->entries = static_cast<tool_entry *>(entries);

    tool_entry entry;
    entry.command = strdup(fields[0]);
    entry.name = field_count > 1 ? strdup(fields[1]) : entry.command;
    entry.text_domain = field_count > 2 ? strdup(fields[2]) : default_text_domain;
    entry.locale_dir = field_count > 3 ? strdup(fields[3]) : default_locale_dir;
    entry.file_name = strdup(file_name);
    if (!entry.command || !entry.name || !entry.text_domain || !entry.locale_dir ||
        !entry.file_name) {
        free_copies(entry, field_count);
        return;
    }
    catalogue->entries[catalogue->count++] = entry;
}

void read_line(char *line, const char *file_name, tool_catalogue *catalogue)
{
    line[std::strcspn(line, "\r\n#")] = '\0';
    char *fields[used_field_count];
    int field_count = split_fields(line, fields);
    if (field_count == 0 || !names_executable(fields[0]))
        return;
    append_entry(fields, field_count, file_name, catalogue);
}

}  // namespace

void read_description_file(FILE *file, const char *file_name, tool_catalogue *catalogue)
{
    char line[line_buffer_size];
    while (std::fgets(line, sizeof line, file) != nullptr)
        read_line(line, file_name, catalogue);
}
