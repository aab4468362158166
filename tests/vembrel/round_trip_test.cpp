// The array text is C that gives the bytes back: the system's C compiler builds it
// into a program that writes them out again, unchanged.
#include <gtest/gtest.h>

#include <string>

#include "case_name.h"
#include "random_bytes.h"
#include "run_program.h"
#include "same_bytes.h"
#include "temporary_directory.h"
#include "vembrel_run.h"

namespace {

// Writes the array "blob" back; for empty input there is no array to write.
const char round_trip_program[] =
    "#include <stdio.h>\n"
    "#include \"blob.h\"\n"
    "int main(void)\n"
    "{\n"
    "#if BYTE_COUNT > 0\n"
    "  return fwrite(blob, 1, sizeof blob, stdout) == sizeof blob ? 0 : 1;\n"
    "#else\n"
    "  return 0;\n"
    "#endif\n"
    "}\n";

// Sends random bytes of several sizes through vembrel, saves the text as a header, compiles a
// small program around it and compares what that program prints with the original bytes. Each
// stage feeds the next, so a failed conversion or compilation stops the test at once and shows the
// error text of that stage.
struct round_trip_case {
    const char *name;
    std::size_t size;
};

const round_trip_case cases[] = {
    {"Empty", 0},
    {"OneByte", 1},
    {"SixteenBytes", 16},
    {"SeventeenBytes", 17},
    {"OneMibAndThreeBytes", (std::size_t{1} << 20) + 3},
};

class RoundTrip : public testing::TestWithParam<round_trip_case> {};

TEST_P(RoundTrip, GivesBackTheBytes)
{
    std::size_t size = GetParam().size;
    std::string bytes = random_bytes(size, static_cast<unsigned>(size) + 42);
    program_outcome converted = run_program(vembrel_run({"blob"}, bytes));
    ASSERT_EQ(converted.status, 0) << converted.errors;
    if (size == 0) {
        EXPECT_EQ(converted.output, "");
    }

    temporary_directory directory;
    // The header goes beside main.c because a quoted include is looked up first in the directory
    // of the including file.
    directory.write_file("blob.h", converted.output);
    std::string source = directory.write_file("main.c", round_trip_program);
    std::string program = directory.path() + "/round-trip";
    program_run compile;
    compile.path = C_COMPILER;
    // With these flags a mere warning about the array text fails the compilation. A BYTE_COUNT of
    // 0 selects the branch that does not name blob, which the empty header never declares.
    compile.argv = {C_COMPILER, "-std=c99", "-pedantic-errors",
                    "-Wall",    "-Werror",  "-DBYTE_COUNT=" + std::to_string(size),
                    "-o",       program,    source};
    program_outcome compiled = run_program(compile);
    ASSERT_EQ(compiled.status, 0) << compiled.errors;

    program_run back;
    back.path = program;
    back.argv = {program};
    program_outcome written_back = run_program(back);
    EXPECT_EQ(written_back.status, 0);
    // The program writes sizeof blob bytes, so an array with one element too many shows up here as
    // an extra byte.
    EXPECT_PRED_FORMAT2(same_bytes, written_back.output, bytes);
}

INSTANTIATE_TEST_SUITE_P(Vembrel, RoundTrip, testing::ValuesIn(cases), case_name);

}  // namespace
