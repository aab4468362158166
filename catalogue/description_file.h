// The lines of one tool description file, each with what setup makes of it.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "tool_entry.h"

// Longest piece of a line read at once; a longer line is read in pieces of
// this size, each piece on its own.
constexpr std::size_t longest_line_piece = 2047;

// Larger description files are not read: a tool takes one line, so a menu
// of thousands of tools fits; a sparse file of any size is passed over at
// once, and a file that grows while it is read ends there.
constexpr long long most_description_bytes = 1048576;  // 1 MiB

// What becomes of one line, or one piece of a long line.
enum class line_verdict {
    accepted,
    no_field,          // empty, only a comment, or only "|"
    blank_in_front,    // the command begins with a blank or tab
    not_executable,    // neither the whole command nor its program part is executable
    rest_of_cut_line,  // a later piece of a long line already cut at "#", CR or NUL
    not_held,          // memory ran out while the line was read
};

// One line (or piece) and its verdict.
struct description_line {
    int number = 0;         // the physical line, counted from 1
    bool is_piece = false;  // part of a line longer than longest_line_piece
    int piece_index = 0;    // which piece of its line, counted from 0
    line_verdict verdict = line_verdict::no_field;
    int field_count = 0;  // every field found, those after the fourth too
    tool_entry entry;     // the fields as setup uses them, once there is a field
};

using description_line_handler = std::function<void(const description_line &)>;

// Reads every line of an open description file and hands each, with its
// verdict, to handle. A line that cannot be held for lack of memory comes
// as not_held, without its fields. Returns 0 at the end of the file, or
// the errno of a read error, which ends the reading; EFBIG once more than
// most_bytes were read.
int read_description_lines(FILE *file, const std::string &file_name,
                           const description_line_handler &handle,
                           long long most_bytes = most_description_bytes);

// The program part of a command: the text before its first blank or tab;
// empty when it has none or begins with one.
std::string command_program_part(const std::string &command);

// True when the command names an executable program: the whole field, or
// its program part.
bool names_executable(const std::string &command);
