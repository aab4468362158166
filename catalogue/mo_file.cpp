// Checks a compiled message catalogue word by word, and looks messages up
// in one that passed.
#include "mo_file.h"

#include <cstring>

namespace {

// Loads a whole message catalogue into memory, proves that its tables, strings and hash entries
// lie inside it, and only then answers lookups. read gathers the bytes and hands them to check,
// which settles the byte order first, since every later number is read through it, then the count
// and table offsets that the table checks use. word and string_at test no bounds themselves: they
// rely on the checks made before them, and find gives nothing until checked_ is set.
constexpr std::uint32_t mo_magic = 0x950412de;
constexpr std::uint32_t mo_magic_swapped = 0xde120495;

// The header: magic, revision, count, the two tables' offsets, the hash
// table's size and offset; one 32-bit word each.
enum header_word : std::size_t {
    magic_at = 0,
    revision_at = 4,
    count_at = 8,
    originals_at = 12,
    translations_at = 16,
    hash_size_at = 20,
    hash_at = 24,
    header_size = 28,
};

// A table entry: the string's length (its NUL not counted), then its offset.
constexpr std::size_t entry_size = 8;

// Reverses the four bytes: 0x950412de becomes 0xde120495, and a second call restores it.
std::uint32_t swapped_word(std::uint32_t word)
{
    return (word >> 24) | ((word >> 8) & 0xff00) | ((word << 8) & 0xff0000) | (word << 24);
}

// The text of an original that orders it: up to its first NUL, which ends
// the singular of a plural entry.
std::string_view order_key(std::string_view original)
{
    return original.substr(0, original.find('\0'));
}

}  // namespace

// The caller must ensure that four bytes exist at offset. Copying them works at any alignment of
// the buffer.
std::uint32_t mo_file::word(std::size_t offset) const
{
    std::uint32_t value;
    std::memcpy(&value, bytes_.data() + offset, sizeof value);
    return swapped_ ? swapped_word(value) : value;
}

// The view points into bytes_, so it is valid only until the next check replaces them. For a table
// at 28, entry 3 has its length at 52 and its offset at 56.
std::string_view mo_file::string_at(std::uint32_t table, std::uint32_t index) const
{
    std::size_t at = table + entry_size * index;
    return {bytes_.data() + word(at + 4), word(at)};
}

mo_problem mo_file::read(FILE *file)
{
    std::string bytes;
    char buffer[65536];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        if (bytes.size() + got > most_mo_bytes)
            return mo_problem::too_large;
        bytes.append(buffer, got);
    }
    // fread gives 0 both at the end and on an error; only ferror tells a complete file from a
    // broken read.
    if (std::ferror(file) != 0)
        return mo_problem::cannot_read;
    return check(std::move(bytes));
}

mo_problem mo_file::check_table(std::uint32_t table) const
{
    std::size_t size = bytes_.size();
    // Dividing the room left avoids an overflowing product, and testing table > size first keeps
    // the subtraction from wrapping. In 100 bytes, a table at 28 has room for 9 entries: a count
    // of 10 is table_outside, 13 is count_too_large.
    if (table % 4 != 0 || table > size || (size - table) / entry_size < count_)
        return count_ > size / entry_size ? mo_problem::count_too_large : mo_problem::table_outside;
    for (std::uint32_t i = 0; i < count_; ++i) {
        std::size_t at = table + entry_size * i;
        std::size_t length = word(at);
        std::size_t offset = word(at + 4);
        // gettext reads each string up to the NUL after its length.
        if (offset > size || length >= size - offset)
            return mo_problem::string_outside;
        // The strict bound above keeps this index inside: in 100 bytes, offset 90 allows length 9
        // at most, with the NUL at 99.
        if (bytes_[offset + length] != '\0')
            return mo_problem::string_unterminated;
    }
    return mo_problem::none;
}

mo_problem mo_file::check_hash_table() const
{
    std::size_t hash_size = word(hash_size_at);
    std::size_t hash = word(hash_at);
    if (hash_size == 0)
        return mo_problem::none;
    std::size_t size = bytes_.size();
    if (hash % 4 != 0 || hash > size || (size - hash) / 4 < hash_size)
        return mo_problem::hash_table_outside;
    // An entry holds a string's index plus one, or zero for none.
    for (std::size_t i = 0; i < hash_size; ++i)
        if (word(hash + i * 4) > count_)
            return mo_problem::hash_entry_outside;
    return mo_problem::none;
}

mo_problem mo_file::check(std::string bytes)
{
    bytes_ = std::move(bytes);
    // Cleared before the first test, so that any early return leaves find disabled.
    checked_ = false;
    if (bytes_.size() > most_mo_bytes)
        return mo_problem::too_large;
    if (bytes_.size() < header_size)
        return mo_problem::too_short;
    // The magic must be read unswapped; a true left by an earlier catalogue would reverse the
    // verdict on byte order.
    swapped_ = false;
    std::uint32_t magic = word(magic_at);
    if (magic != mo_magic && magic != mo_magic_swapped)
        return mo_problem::bad_magic;
    swapped_ = magic == mo_magic_swapped;
    if (word(revision_at) != 0)
        return mo_problem::unknown_revision;
    count_ = word(count_at);
    originals_ = word(originals_at);
    translations_ = word(translations_at);
    for (std::uint32_t table : {originals_, translations_})
        if (mo_problem problem = check_table(table); problem != mo_problem::none)
            return problem;
    if (mo_problem problem = check_hash_table(); problem != mo_problem::none)
        return problem;
    checked_ = true;
    return mo_problem::none;
}

std::optional<std::string_view> mo_file::find(const char *context, std::string_view msgid) const
{
    if (!checked_)
        return std::nullopt;
    std::string key;
    if (context != nullptr) {
        key = context;
        key += mo_context_separator;
    }
    key += msgid;
    std::uint32_t low = 0;
    std::uint32_t high = count_;
    while (low < high) {
        std::uint32_t middle = low + (high - low) / 2;
        // Only the singular is compared, so a plural entry is found by its singular text alone.
        int order = order_key(string_at(originals_, middle)).compare(key);
        if (order == 0)
            return string_at(translations_, middle);
        if (order < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return std::nullopt;
}

std::optional<std::string_view> mo_file::plural_form(std::string_view translation,
                                                     std::size_t index)
{
    // Each step drops one form with its NUL. From "a\0b\0c", index 1 leaves "b\0c" and gives "b";
    // index 3 finds no NUL after "c" and gives nothing.
    for (; index > 0; --index) {
        std::size_t end = translation.find('\0');
        if (end == std::string_view::npos)
            return std::nullopt;
        translation.remove_prefix(end + 1);
    }
    return order_key(translation);
}
