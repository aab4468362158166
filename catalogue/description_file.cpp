// Reads one tool description file: one tool per line, fields split at "|",
// "#" opening a comment.
#include "description_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

namespace {

constexpr char default_text_domain[] = "setup";
constexpr char default_locale_dir[] = "/usr/share/locale";

// Command, name, domain and directory; later fields are ignored.
constexpr int used_field_count = 4;

// One piece of a line as fgets would give it: at most longest_line_piece
// bytes, ending after a line feed if one comes first. Unlike fgets it says
// how long the piece is, NUL bytes and all.
struct line_piece {
    char text[longest_line_piece + 1];
    std::size_t length;
    bool ends_line;        // the piece holds the end of its line
    int read_error;        // errno of a failed read, which ends the file
    long long bytes_left;  // before the file is too large
};

bool read_piece(FILE *file, line_piece &piece)
{
    piece.length = 0;
    piece.ends_line = false;
    while (piece.length < longest_line_piece) {
        int byte = getc_unlocked(file);
        if (byte != EOF && piece.bytes_left == 0) {
            // The file grew past the limit: the piece read so far is no
            // line, and what comes after is not read.
            piece.read_error = EFBIG;
            piece.length = 0;
            return false;
        }
        if (byte == EOF) {
            if (ferror_unlocked(file) != 0)
                piece.read_error = errno;
            piece.ends_line = true;
            break;
        }
        --piece.bytes_left;
        piece.text[piece.length++] = static_cast<char>(byte);
        if (byte == '\n') {
            piece.ends_line = true;
            break;
        }
    }
    // A full piece whose line ends right after it is the whole line: its
    // line feed alone would be an empty piece.
    if (!piece.ends_line) {
        int next = getc_unlocked(file);
        if (next == EOF && ferror_unlocked(file) != 0)
            piece.read_error = errno;
        if (next == '\n' || next == EOF)
            piece.ends_line = true;
        else
            ungetc(next, file);
    }
    piece.text[piece.length] = '\0';
    return piece.length > 0;
}

// Ends the text at the first CR, LF, "#" or NUL; true when that cut drops
// a comment or the text after a CR or NUL, which then lasts to the end of
// the physical line.
bool cut_comment_and_line_end(line_piece &piece)
{
    std::size_t text_length = std::strlen(piece.text);
    std::size_t cut = std::strcspn(piece.text, "\r\n#");
    bool drops_rest = cut < text_length ? piece.text[cut] != '\n' : text_length < piece.length;
    piece.text[cut] = '\0';
    return drops_rest;
}

// Splits at runs of "|"; keeps the used fields and counts them all.
int split_fields(char *text, std::string fields[used_field_count])
{
    int count = 0;
    for (char *field = std::strtok(text, "|"); field != nullptr;
         field = std::strtok(nullptr, "|")) {
        if (count < used_field_count)
            fields[count] = field;
        ++count;
    }
    return count;
}

// The entry of a line's fields; the missing ones take their defaults.
tool_entry entry_of_fields(const std::string fields[], int field_count,
                           const std::string &file_name)
{
    tool_entry entry;
    entry.command = fields[0];
    entry.name = field_count > 1 ? fields[1] : fields[0];
    entry.text_domain = field_count > 2 ? fields[2] : default_text_domain;
    entry.locale_dir = field_count > 3 ? fields[3] : default_locale_dir;
    entry.file_name = file_name;
    return entry;
}

line_verdict judge_command(const std::string &command)
{
    if (names_executable(command))
        return line_verdict::accepted;
    if (command.front() == ' ' || command.front() == '\t')
        return line_verdict::blank_in_front;
    return line_verdict::not_executable;
}

// Gives the line its fields and its verdict.
void parse_piece(char *text, const std::string &file_name, description_line &line)
{
    std::string fields[used_field_count];
    line.field_count = split_fields(text, fields);
    if (line.field_count == 0) {
        line.verdict = line_verdict::no_field;
        return;
    }
    line.entry = entry_of_fields(fields, line.field_count, file_name);
    line.verdict = judge_command(line.entry.command);
}

}  // namespace

std::string command_program_part(const std::string &command)
{
    std::size_t separator = command.find_first_of(" \t");
    if (separator == std::string::npos)
        return {};
    return command.substr(0, separator);
}

bool names_executable(const std::string &command)
{
    if (access(command.c_str(), X_OK) == 0)
        return true;
    std::string program = command_program_part(command);
    return !program.empty() && access(program.c_str(), X_OK) == 0;
}

int read_description_lines(FILE *file, const std::string &file_name,
                           const description_line_handler &handle, long long most_bytes)
{
    line_piece piece;
    piece.read_error = 0;
    piece.bytes_left = most_bytes;
    int number = 1;
    int piece_index = 0;    // of the piece in its physical line
    bool rest_cut = false;  // an earlier piece of this line was cut at "#", CR or NUL
    flockfile(file);
    while (read_piece(file, piece)) {
        description_line line;
        line.number = number;
        line.piece_index = piece_index;
        line.is_piece = piece_index > 0 || !piece.ends_line;
        if (rest_cut)
            line.verdict = line_verdict::rest_of_cut_line;
        else
            rest_cut = cut_comment_and_line_end(piece);
        if (line.verdict != line_verdict::rest_of_cut_line) {
            try {
                parse_piece(piece.text, file_name, line);
            } catch (const std::bad_alloc &) {
                line.verdict = line_verdict::not_held;
                line.field_count = 0;
                line.entry = tool_entry{};
            }
        }
        handle(line);
        ++piece_index;
        if (piece.ends_line) {
            ++number;
            piece_index = 0;
            rest_cut = false;
        }
    }
    funlockfile(file);
    return piece.read_error;
}
