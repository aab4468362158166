// Fuzzes the array writer of vembrel. The first byte gives the length of
// the symbol name (up to 15) and the bytes after it the name; the next byte
// chooses the sizes of the reads; the rest is the input. The text written
// must read back as the input and be 6N + 76 + len(S) bytes long, or be
// empty for empty input.
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "byte_array.h"
#include "value_text.h"

namespace {

[[noreturn]] void fail(const char *rule)
{
    std::fprintf(stderr, "broken: %s\n", rule);
    std::abort();
}

// Splits the data into symbol name, read sizes and input.
struct fuzz_case {
    std::string symbol;
    unsigned read_seed = 0;
    std::string_view input;
};

fuzz_case case_of(std::string_view data)
{
    fuzz_case c;
    if (data.empty())
        return c;
    std::size_t length = std::min<std::size_t>(data[0] & 0x0f, data.size() - 1);
    c.symbol.assign(data.substr(1, length));
    // The name is a C string: a NUL byte would end it early.
    for (char &byte : c.symbol)
        if (byte == '\0')
            byte = '_';
    data.remove_prefix(1 + length);
    if (!data.empty()) {
        c.read_seed = static_cast<unsigned char>(data[0]);
        data.remove_prefix(1);
    }
    c.input = data;
    return c;
}

// Each message on a sequenced-packet socket is one read for the writer:
// five reads of chosen sizes, then one of the rest, end anywhere in a line
// of values. So few messages all wait in the socket at once.
void queue_in_pieces(int fd, std::string_view input, unsigned seed)
{
    constexpr int chosen_pieces = 5;
    unsigned state = seed;
    std::size_t largest = 1 + seed * 64;
    for (int piece = 0; piece <= chosen_pieces && !input.empty(); ++piece) {
        state = state * 1103515245 + 12345;
        std::size_t size = input.size();
        if (piece < chosen_pieces)
            size = std::min<std::size_t>(size, 1 + (state >> 8) % largest);
        if (send(fd, input.data(), size, MSG_DONTWAIT) != static_cast<ssize_t>(size))
            fail("the socket holds the input");
        input.remove_prefix(size);
    }
    shutdown(fd, SHUT_WR);
}

std::string contents(int fd)
{
    std::string text;
    char buffer[65536];
    ssize_t count;
    for (off_t offset = 0; (count = pread(fd, buffer, sizeof buffer, offset)) > 0; offset += count)
        text.append(buffer, static_cast<std::size_t>(count));
    return text;
}

int hex_digit(char digit)
{
    const char *digits = "0123456789abcdef";
    const char *found = std::strchr(digits, digit);
    return digit != '\0' && found != nullptr ? static_cast<int>(found - digits) : -1;
}

// Reads the array text back into the bytes it holds.
std::string bytes_of(std::string_view text, const std::string &symbol)
{
    std::string header = "/* THIS CHUNK OF BYTES IS AUTOMATICALLY GENERATED */\n"
                         "unsigned char " +
                         symbol + "[] =\n{\n";
    if (text.substr(0, header.size()) != header)
        fail("the text begins with the header");
    text.remove_prefix(header.size());
    std::string bytes;
    for (;;) {
        if (text.size() < 4 || text.substr(0, 2) != "0x")
            fail("each value is 0x and two digits");
        int high = hex_digit(text[2]);
        int low = hex_digit(text[3]);
        if (high < 0 || low < 0)
            fail("the digits are lowercase hexadecimal");
        bytes += static_cast<char>(high * 16 + low);
        text.remove_prefix(4);
        std::string_view separator = bytes.size() % values_per_line == 0 ? ",\n" : ", ";
        if (text.substr(0, separator.size()) != separator)
            break;
        text.remove_prefix(separator.size());
    }
    if (text != "\n};\n")
        fail("the text ends with the trailer after the last value");
    return bytes;
}

int output_fd = -1;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int * /*argc*/, char *** /*argv*/)
{
    output_fd = memfd_create("byte-array-fuzz", MFD_CLOEXEC);
    if (output_fd < 0)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz_case c = case_of({reinterpret_cast<const char *>(data), size});
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0 ||
        ftruncate(output_fd, 0) != 0 || lseek(output_fd, 0, SEEK_SET) != 0)
        std::abort();
    queue_in_pieces(ends[1], c.input, c.read_seed);
    conversion_result result = convert_byte_array(ends[0], output_fd, c.symbol.c_str());
    close(ends[0]);
    close(ends[1]);
    if (result.read_error != 0 || result.write_error != 0)
        fail("reading and writing succeed");

    std::string text = contents(output_fd);
    if (c.input.empty()) {
        if (!text.empty())
            fail("empty input gives no text");
        return 0;
    }
    if (text.size() != 6 * c.input.size() + 76 + c.symbol.size())
        fail("the text is 6N + 76 + len(S) bytes long");
    if (bytes_of(text, c.symbol) != c.input)
        fail("the text holds the input");
    return 0;
}
