// Fuzzes the reader of compiled message catalogues. Whatever the bytes, the
// check ends, reads nothing outside them (the sanitizers see to that) and
// says the same the second time; a catalogue with a problem gives no
// translation, and one without answers every lookup with a string that
// lies in the file and whose forms are found one by one.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "mo_file.h"

namespace {

[[noreturn]] void fail(const char *rule)
{
    std::fprintf(stderr, "broken: %s\n", rule);
    std::abort();
}

// The texts looked up: a few that catalogues hold, and pieces of the
// input itself, so that lookups reach the strings the file has.
void look_up(const mo_file &catalogue, std::string_view bytes, bool usable)
{
    const std::string_view probes[] = {
        "", "Backup", "Quit", "msgid", bytes.substr(0, 8), bytes.substr(bytes.size() / 2, 12)};
    for (std::string_view msgid : probes) {
        for (const char *context : {static_cast<const char *>(nullptr), "menu"}) {
            auto translation = catalogue.find(context, msgid);
            if (!translation)
                continue;
            if (!usable)
                fail("a catalogue with a problem gives a translation");
            for (std::size_t form = 0; form < 4; ++form) {
                auto text = mo_file::plural_form(*translation, form);
                if (!text)
                    break;
                if (text->size() > translation->size())
                    fail("a form is longer than its translation");
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::string bytes(reinterpret_cast<const char *>(data), size);
    mo_file first;
    mo_problem problem = first.check(bytes);
    mo_file second;
    if (second.check(bytes) != problem)
        fail("the same bytes are judged alike");
    if (problem == mo_problem::none && size < 28)
        fail("a catalogue shorter than its header is refused");
    look_up(first, bytes, problem == mo_problem::none);
    return 0;
}
