// Formats the values of the array text, from a table or with SSSE3 shuffles.
#include "value_text.h"

#include <cstring>

#if VEMBREL_HAVE_SSSE3_FORMATTER
#include <immintrin.h>
#endif

namespace {

// A value is copied as 8 bytes; the next value overwrites the last 2.
constexpr std::size_t copy_length = text_per_value + text_overrun;

// For each byte value, ", 0xhh" and two bytes of padding.
struct value_table {
    char text[256][copy_length];
};

constexpr char hex_digits[] = "0123456789abcdef";

constexpr value_table make_value_table()
{
    value_table table{};
    for (int value = 0; value < 256; ++value) {
        char *text = table.text[value];
        text[0] = ',';
        text[1] = ' ';
        text[2] = '0';
        text[3] = 'x';
        text[4] = hex_digits[value >> 4];
        text[5] = hex_digits[value & 0xf];
    }
    return table;
}

constexpr value_table value_texts = make_value_table();

}  // namespace

const char *value_without_separator(unsigned char value)
{
    return value_texts.text[value] + 2;
}

char *format_value(char *text, unsigned char value, std::size_t column)
{
    std::memcpy(text, value_texts.text[value], copy_length);
    if (column == 0)
        text[1] = '\n';
    return text + text_per_value;
}

char *format_lines_with_table(char *text, const unsigned char *bytes, std::size_t count)
{
    for (; count > 0; --count, bytes += values_per_line, text += text_per_line) {
#pragma GCC unroll 16
        for (std::size_t i = 0; i < values_per_line; ++i)
            std::memcpy(text + i * text_per_value, value_texts.text[bytes[i]], copy_length);
        text[1] = '\n';
    }
    return text;
}

#if VEMBREL_HAVE_SSSE3_FORMATTER

// A line is 96 bytes, six 16-byte chunks. The digits of values 0 to 7 come
// from one register of 16 hexadecimal digits, those of 8 to 15 from another;
// a shuffle puts each digit pair in its place in a chunk (-1 gives 0) and the
// chunk's fixed characters are or-ed in.
// The masks line up with the bytes of a chunk.
// clang-format off
__attribute__((target("ssse3")))
char *format_lines_with_ssse3(char *text, const unsigned char *bytes, std::size_t count)
{
    const __m128i digits = _mm_loadu_si128(reinterpret_cast<const __m128i *>(hex_digits));
    const __m128i low_nibbles = _mm_set1_epi8(0x0f);
    const __m128i place_0 = _mm_setr_epi8(-1, -1, -1, -1, 0, 1, -1, -1, -1, -1, 2, 3, -1, -1, -1, -1);
    const __m128i place_1 = _mm_setr_epi8(4, 5, -1, -1, -1, -1, 6, 7, -1, -1, -1, -1, 8, 9, -1, -1);
    const __m128i place_2 = _mm_setr_epi8(-1, -1, 10, 11, -1, -1, -1, -1, 12, 13, -1, -1, -1, -1, 14, 15);
    const __m128i line_start = _mm_setr_epi8(',', '\n', '0', 'x', 0, 0, ',', ' ', '0', 'x', 0, 0, ',', ' ', '0', 'x');
    const __m128i half_start = _mm_setr_epi8(',', ' ', '0', 'x', 0, 0, ',', ' ', '0', 'x', 0, 0, ',', ' ', '0', 'x');
    const __m128i fixed_1 = _mm_setr_epi8(0, 0, ',', ' ', '0', 'x', 0, 0, ',', ' ', '0', 'x', 0, 0, ',', ' ');
    const __m128i fixed_2 = _mm_setr_epi8('0', 'x', 0, 0, ',', ' ', '0', 'x', 0, 0, ',', ' ', '0', 'x', 0, 0);
    // clang-format on

    for (; count > 0; --count, bytes += values_per_line, text += text_per_line) {
        __m128i values = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes));
        __m128i low = _mm_shuffle_epi8(digits, _mm_and_si128(values, low_nibbles));
        __m128i high =
            _mm_shuffle_epi8(digits, _mm_and_si128(_mm_srli_epi16(values, 4), low_nibbles));
        __m128i first_half = _mm_unpacklo_epi8(high, low);
        __m128i second_half = _mm_unpackhi_epi8(high, low);
        __m128i *chunk = reinterpret_cast<__m128i *>(text);
        _mm_storeu_si128(chunk + 0,
                         _mm_or_si128(line_start, _mm_shuffle_epi8(first_half, place_0)));
        _mm_storeu_si128(chunk + 1, _mm_or_si128(fixed_1, _mm_shuffle_epi8(first_half, place_1)));
        _mm_storeu_si128(chunk + 2, _mm_or_si128(fixed_2, _mm_shuffle_epi8(first_half, place_2)));
        _mm_storeu_si128(chunk + 3,
                         _mm_or_si128(half_start, _mm_shuffle_epi8(second_half, place_0)));
        _mm_storeu_si128(chunk + 4, _mm_or_si128(fixed_1, _mm_shuffle_epi8(second_half, place_1)));
        _mm_storeu_si128(chunk + 5, _mm_or_si128(fixed_2, _mm_shuffle_epi8(second_half, place_2)));
    }
    return text;
}

#endif

char *format_lines(char *text, const unsigned char *bytes, std::size_t count)
{
#if VEMBREL_HAVE_SSSE3_FORMATTER
    if (__builtin_cpu_supports("ssse3"))
        return format_lines_with_ssse3(text, bytes, count);
#endif
    return format_lines_with_table(text, bytes, count);
}
