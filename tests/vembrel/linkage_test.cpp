// The binary needs libc alone, and never selects a locale.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "run_program.h"

namespace {

// Asks readelf about the built vembrel and searches its text: the dynamic section must name one
// needed library, and the dynamic symbols must not mention setlocale anywhere.
std::string readelf(const std::string &option)
{
    program_run run;
    run.path = READELF;
    run.argv = {READELF, "-W", option, VEMBREL_PATH};
    program_outcome outcome = run_program(run);
    // An empty output would pass the setlocale search, so a failed readelf has to fail the test
    // here.
    EXPECT_EQ(outcome.status, 0) << outcome.errors;
    return outcome.output;
}

TEST(Linkage, OnlyNeededLibraryIsLibc)
{
    std::set<std::string> needed;
    std::istringstream lines(readelf("--dynamic"));
    for (std::string line; std::getline(lines, line);) {
        if (line.find("(NEEDED)") == std::string::npos)
            continue;
        std::size_t open = line.find('[');
        std::size_t close = line.find(']', open);
        // Checking close covers open too, since a find that starts at npos gives npos.
        ASSERT_NE(close, std::string::npos) << line;
        needed.insert(line.substr(open + 1, close - open - 1));
    }
    EXPECT_EQ(needed, std::set<std::string>{"libc.so.6"});
}

TEST(Linkage, ImportsNoSetlocale)
{
    EXPECT_EQ(readelf("--dyn-syms").find("setlocale"), std::string::npos);
}

}  // namespace
