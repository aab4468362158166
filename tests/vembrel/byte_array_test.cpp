// The array text: short examples through the real binary, and the writer in process
// at every size that matters to its blocks.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <thread>
#include <vector>

#include "byte_array.h"
#include "case_name.h"
#include "expected_text.h"
#include "failing_input.h"
#include "memory_file.h"
#include "random_bytes.h"
#include "run_program.h"
#include "vembrel_run.h"

namespace {

// The start of the text for the symbol "blob", 78 bytes long.
const std::string header = "/* THIS CHUNK OF BYTES IS AUTOMATICALLY GENERATED */\n"
                           "unsigned char blob[] =\n"
                           "{\n";
const std::string line_00 = "0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, "
                            "0x0b, 0x0c, 0x0d, 0x0e, 0x0f";
const std::string line_10 = "0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1a, "
                            "0x1b, 0x1c, 0x1d, 0x1e, 0x1f";

// counting_bytes(33) runs from 0x00 to 0x20: two full lines of sixteen values and the first value
// of a third.
std::string counting_bytes(int count)
{
    std::string bytes;
    for (int value = 0; value < count; ++value)
        bytes += static_cast<char>(value);
    return bytes;
}

struct example {
    const char *name;
    std::string input;
    std::string expected;
};

// Built from header and the two lines above, which must be defined earlier in this file to be
// initialised first. Empty input gives no text at all, not an empty array. A comma follows a full
// line only when another value comes, and the last value has none. The input with a null byte
// needs its explicit length of 3, or the string would be empty.
const example examples[] = {
    {"Empty", "", ""},
    {"OneByte", counting_bytes(1), header + "0x00\n};\n"},
    {"SixteenBytes", counting_bytes(16), header + line_00 + "\n};\n"},
    {"SeventeenBytes", counting_bytes(17), header + line_00 + ",\n0x10\n};\n"},
    {"ThirtyTwoBytes", counting_bytes(32), header + line_00 + ",\n" + line_10 + "\n};\n"},
    {"ThirtyThreeBytes", counting_bytes(33), header + line_00 + ",\n" + line_10 + ",\n0x20\n};\n"},
    {"LowercaseDigitsAndFfIsAValue", std::string("\x00\xff\xab", 3),
     header + "0x00, 0xff, 0xab\n};\n"},
};

class ArrayTextExample : public testing::TestWithParam<example> {};

TEST_P(ArrayTextExample, IsWrittenExactly)
{
    // Standard error and the status are checked as well, so a warning beside correct text also
    // fails.
    program_outcome outcome = run_program(vembrel_run({"blob"}, GetParam().input));
    EXPECT_EQ(outcome.output, GetParam().expected);
    EXPECT_EQ(outcome.errors, "");
    EXPECT_EQ(outcome.status, 0);
}

INSTANTIATE_TEST_SUITE_P(Vembrel, ArrayTextExample, testing::ValuesIn(examples), case_name);

// The start for "blob" is 78 bytes, the value "0x00" 4 and the closing "\n};\n" 4, together 86.
TEST(ArrayText, OneByteGives86Bytes)
{
    EXPECT_EQ(run_program(vembrel_run({"blob"}, std::string(1, '\0'))).output.size(), 86u);
}

// In process, through descriptors: memory files, or a pipe filled in
// pieces of changing sizes, so that reads end anywhere in a line.

struct conversion {
    std::string text;
    conversion_result result;
};

// Leaves input_fd to its caller. The text is read back from the start of the memory file, wherever
// the writer left the offset.
conversion convert(int input_fd, const std::string &symbol)
{
    int output_fd = memory_file("");
    conversion_result result = convert_byte_array(input_fd, output_fd, symbol.c_str());
    conversion converted{contents_of(output_fd), result};
    close(output_fd);
    return converted;
}

conversion convert_through_pipe(const std::string &bytes, const std::string &symbol)
{
    int ends[2];
    EXPECT_EQ(pipe2(ends, O_CLOEXEC), 0);
    // A pipe holds only a limited amount, so one thread that first wrote everything and then
    // converted would block on the larger sizes. bytes is captured by reference, which holds
    // because the thread is joined before the function returns.
    std::thread feeder([&bytes, write_end = ends[1]] {
        const std::size_t pieces[] = {1, 7, 16, 3, 17, 4096, 5, 65536, 15, 32, 8191};
        std::size_t offset = 0;
        for (std::size_t i = 0; offset < bytes.size(); ++i) {
            // The sizes repeat in turn and the last piece is cut to what is left: 33 bytes go as
            // 1, 7, 16, 3 and 6.
            std::size_t length = std::min(pieces[i % std::size(pieces)], bytes.size() - offset);
            ASSERT_EQ(write(write_end, bytes.data() + offset, length),
                      static_cast<ssize_t>(length));
            offset += length;
        }
        // Without this close the converter would wait for more input for ever.
        close(write_end);
    });
    conversion converted = convert(ends[0], symbol);
    // The read end stays open until the feeder is done; closing it earlier could make a write fail
    // with EPIPE or raise SIGPIPE.
    feeder.join();
    close(ends[0]);
    return converted;
}

// Around the lines, the 8 KiB pieces and the 128 KiB blocks of the writer.
const std::size_t sizes[] = {0,      1,      2,      15,     16,     17,     31,     32,
                             33,     47,     48,     49,     8191,   8192,   8193,   8200,
                             131071, 131072, 131073, 131088, 262143, 262144, 262145, 300007};

TEST(ByteArrayWriter, WritesTheArrayTextOf6NPlus76PlusNameBytesAtEverySize)
{
    for (std::size_t size : sizes) {
        SCOPED_TRACE("size " + std::to_string(size));
        // The name is part of the text before the first value, so its length shifts where the
        // values fall in the blocks. The longest one is larger than an 8 KiB piece by itself.
        for (const std::string &symbol :
             {std::string("blob"), std::string(""), std::string(100000, 's')}) {
            // Seeding with the size gives every size its own bytes, and the same ones on each run.
            std::string bytes = random_bytes(size, static_cast<unsigned>(size));
            int input_fd = memory_file(bytes);
            conversion converted = convert(input_fd, symbol);
            close(input_fd);

            EXPECT_EQ(converted.result.read_error, 0);
            EXPECT_EQ(converted.result.write_error, 0);
            EXPECT_EQ(converted.text, array_text(symbol, bytes));
            // A value takes 4 bytes and its separator 2, whether ", " or ",\n", and the last value
            // has no separator. That is 6n - 2, and the fixed text adds 78. Sixteen bytes named
            // "blob" give 96 + 76 + 4 = 176. Empty input is the exception, with no text.
            EXPECT_EQ(converted.text.size(), size == 0 ? 0 : 6 * size + 76 + symbol.size());
        }
    }
}

TEST(ByteArrayWriter, ReadsInPiecesOfAnySize)
{
    for (std::size_t size : sizes) {
        SCOPED_TRACE("size " + std::to_string(size));
        std::string bytes = random_bytes(size, static_cast<unsigned>(size) + 1);
        conversion converted = convert_through_pipe(bytes, "blob");
        EXPECT_EQ(converted.result.read_error, 0);
        EXPECT_EQ(converted.text, array_text("blob", bytes));
    }
}

TEST(ByteArrayWriter, ClosesTheValuesReadBeforeAReadError)
{
    // The error comes before any value, within the second line and after several 8 KiB pieces.
    for (std::size_t size : {std::size_t{0}, std::size_t{17}, std::size_t{40000}}) {
        SCOPED_TRACE("size " + std::to_string(size));
        std::string bytes = random_bytes(size, 7);
        failing_input input(bytes);
        conversion converted = convert(input.fd(), "blob");
        EXPECT_EQ(converted.result.read_error, EIO);
        EXPECT_EQ(converted.result.write_error, 0);
        // The expected text is that of a complete array of the bytes read, closing brace included;
        // the error shows only in the result.
        EXPECT_EQ(converted.text, array_text("blob", bytes));
    }
}

TEST(ByteArrayWriter, StopsAtAWriteError)
{
    // 1 MiB of input makes more than 6 MiB of text, far beyond one block, so the writer has to
    // write long before the input ends.
    int input_fd = memory_file(random_bytes(1 << 20, 3));
    // Every write to /dev/full fails with ENOSPC.
    int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
    // cppcheck-suppress resourceLeak ; the assertion returns only when nothing was opened
    ASSERT_GE(full, 0);
    // The input is a memory file, not a pipe, so its offset afterwards tells how far the converter
    // read.
    conversion_result result = convert_byte_array(input_fd, full, "blob");
    EXPECT_EQ(result.write_error, ENOSPC);
    EXPECT_EQ(result.read_error, 0);
    // It stopped at once instead of reading the rest.
    EXPECT_LT(lseek(input_fd, 0, SEEK_CUR), 1 << 20);
    close(full);
    close(input_fd);
}

}  // namespace
