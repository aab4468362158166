// Gathers and prepares the catalogue of one drop-in directory, as setup
// does at start-up, and reports how long each step took.
//
//   catalogue_bench DIR
//
// Prints: entries gathered, entries after preparing, seconds to gather,
// seconds to prepare.
#include <chrono>
#include <clocale>
#include <cstdio>

#include "tool_catalogue.h"

namespace {

double seconds_between(std::chrono::steady_clock::time_point start,
                       std::chrono::steady_clock::time_point end)
{
    return std::chrono::duration<double>(end - start).count();
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: catalogue_bench DIR\n");
        return 2;
    }
    std::setlocale(LC_ALL, "");

    auto start = std::chrono::steady_clock::now();
    tool_catalogue catalogue = load_tool_catalogue_from({argv[1]});
    auto gathered = std::chrono::steady_clock::now();
    std::size_t gathered_count = catalogue.size();
    if (!catalogue.empty())
        prepare_tool_catalogue(catalogue);
    auto prepared = std::chrono::steady_clock::now();

    std::printf("%zu %zu %.6f %.6f\n", gathered_count, catalogue.size(),
                seconds_between(start, gathered), seconds_between(gathered, prepared));
    return 0;
}
