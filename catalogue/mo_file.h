// A compiled message catalogue (the .mo format of GNU gettext) read whole
// and checked through before anything is looked up in it, so that no
// offset, length or count in it can lead a reader outside the file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

// What is wrong with a catalogue; none when it may be read.
enum class mo_problem {
    none,
    cannot_read,
    too_large,            // more than most_mo_bytes
    too_short,            // shorter than its header
    bad_magic,            // neither byte order of the magic number
    unknown_revision,     // only revision 0, without system-dependent strings
    count_too_large,      // a table of that many entries does not fit
    table_outside,        // a table begins or ends outside the file
    string_outside,       // a string begins or ends outside the file
    string_unterminated,  // a string has no NUL at its end
    hash_table_outside,   // the hash table begins or ends outside the file
    hash_entry_outside,   // a hash entry names no string of the file
};

// Larger catalogues are not read: the biggest of a system is well below.
constexpr std::size_t most_mo_bytes = std::size_t{256} * 1024 * 1024;

// The separator between a message's context and its text in the file.
constexpr char mo_context_separator = '\x04';

class mo_file {
public:
    // Reads the rest of file and checks it.
    mo_problem read(FILE *file);
    // Takes bytes as the file and checks them.
    mo_problem check(std::string bytes);

    // The translation of msgid (in context, unless it is null) as the file
    // holds it: for a plural entry the forms one after another, each ended
    // by a NUL but the last. Absent when the file has no such entry or was
    // not read without a problem. The entries are looked up by bisection,
    // as gettext does: those of a file not in order may be missed.
    std::optional<std::string_view> find(const char *context, std::string_view msgid) const;

    // The form number index of a translation that find gave; absent when
    // it has fewer forms.
    static std::optional<std::string_view> plural_form(std::string_view translation,
                                                       std::size_t index);

    std::uint32_t count() const { return count_; }

private:
    std::uint32_t word(std::size_t offset) const;
    std::string_view string_at(std::uint32_t table, std::uint32_t index) const;
    mo_problem check_table(std::uint32_t table) const;
    mo_problem check_hash_table() const;

    std::string bytes_;
    bool swapped_ = false;
    bool checked_ = false;
    std::uint32_t count_ = 0;
    std::uint32_t originals_ = 0;
    std::uint32_t translations_ = 0;
};
