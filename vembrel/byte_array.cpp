// Streams the bytes of a descriptor into the array text, in blocks of input and pieces of text.
#include "byte_array.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "descriptor_io.h"
#include "process_end.h"
#include "same_file.h"
#include "stream_error.h"
#include "value_text.h"

namespace {

constexpr char header_start[] = "/* THIS CHUNK OF BYTES IS AUTOMATICALLY GENERATED */\n"
                                "unsigned char ";
constexpr char header_end[] = "[] =\n{\n";
constexpr char trailer[] = "\n};\n";

// Input is read in blocks and converted in pieces; the text of a piece is
// written at once. 8 KiB of input give 48 KiB of text, which is less than
// the 64 KiB a pipe holds: the reader drains one piece while the next is
// formatted.
constexpr std::size_t input_block_size = std::size_t{128} * 1024;
constexpr std::size_t piece_size = std::size_t{8} * 1024;
// Room beside the first piece for the header with a symbol name of usual
// length; a longer header is written on its own.
constexpr std::size_t header_room = 4096;
constexpr std::size_t output_capacity = piece_size * text_per_value + text_overrun + header_room;

unsigned char input_block[input_block_size];
char output_block[output_capacity];

// Text on its way to a descriptor, gathered in output_block. After the first
// failed write, nothing more is written.
class text_output {
public:
    explicit text_output(int fd) : fd_(fd) {}

    int error() const { return error_; }

    // Room for length bytes (at most output_capacity) after the text so far.
    char *room(std::size_t length)
    {
        if (output_capacity - used_ < length)
            flush();
        return output_block + used_;
    }

    // Adds the bytes written into the room, up to end, to the text.
    void commit(const char *end) { used_ = static_cast<std::size_t>(end - output_block); }

    void append(const char *text, std::size_t length)
    {
        if (output_capacity - used_ < length) {
            flush();
            if (output_capacity < length) {
                write_text(text, length);
                return;
            }
        }
        std::memcpy(output_block + used_, text, length);
        used_ += length;
    }

    void flush()
    {
        write_text(output_block, used_);
        used_ = 0;
    }

private:
    void write_text(const char *text, std::size_t length)
    {
        if (error_ == 0)
            error_ = write_all(fd_, text, length);
    }

    int fd_;
    std::size_t used_ = 0;
    int error_ = 0;
};

// Writes the values of bytes[0, count), each with its separator, the first
// at place column of its line; returns the end of the text. The room must
// hold count * text_per_value + text_overrun bytes.
char *format_values(char *text, const unsigned char *bytes, std::size_t count, std::size_t column)
{
    const unsigned char *end = bytes + count;
    for (; column != 0 && bytes != end; column = (column + 1) % values_per_line)
        text = format_value(text, *bytes++, column);
    std::size_t lines = static_cast<std::size_t>(end - bytes) / values_per_line;
    text = format_lines(text, bytes, lines);
    bytes += lines * values_per_line;
    for (; bytes != end; ++column)
        text = format_value(text, *bytes++, column);
    return text;
}

}  // namespace

conversion_result convert_byte_array(int input_fd, int output_fd, const char *symbol_name)
{
    text_output output(output_fd);
    conversion_result result{0, 0};
    std::uint64_t converted = 0;

    while (output.error() == 0) {
        ssize_t got = read_some(input_fd, input_block, sizeof input_block);
        if (got == 0)
            break;
        if (got < 0) {
            result.read_error = errno;
            break;
        }

        const unsigned char *bytes = input_block;
        std::size_t count = static_cast<std::size_t>(got);
        if (converted == 0) {
            output.append(header_start, sizeof header_start - 1);
            output.append(symbol_name, std::strlen(symbol_name));
            output.append(header_end, sizeof header_end - 1);
            // The first value has no separator.
            output.append(value_without_separator(bytes[0]), text_per_value - 2);
            ++bytes;
            --count;
            ++converted;
        }
        while (count > 0 && output.error() == 0) {
            std::size_t piece = count < piece_size ? count : piece_size;
            char *room = output.room(piece * text_per_value + text_overrun);
            output.commit(format_values(room, bytes, piece, converted % values_per_line));
            output.flush();
            bytes += piece;
            count -= piece;
            converted += piece;
        }
    }

    if (converted != 0) {
        output.append(trailer, sizeof trailer - 1);
        output.flush();
    }
    result.write_error = output.error();
    return result;
}

void write_byte_array(const char *symbol_name)
{
    // Converting a file into itself would read back its own output without end.
    if (input_is_output(STDIN_FILENO, STDOUT_FILENO))
        exit_on_stream_problem("input file is output file");
    conversion_result result = convert_byte_array(STDIN_FILENO, STDOUT_FILENO, symbol_name);
    // The read may have failed first, and the trailer's write after it.
    if (result.read_error != 0)
        report_stream_error("read", result.read_error);
    if (result.write_error != 0)
        exit_on_stream_error("write", result.write_error);
    close_output_and_exit(result.read_error != 0 ? 1 : 0);
}
