// Cuts texts to what the screen holds: after a number of bytes at a
// character boundary, or to a number of display columns; and shows the
// controls in texts from outside, on the screen or on a plain terminal.
#pragma once

#include <string>
#include <string_view>

// Ends the text after its last whole character, where a cut after a fixed
// number of bytes fell inside a multibyte character of the locale. A byte
// that starts no character counts as one character.
void drop_partial_character(char *text);

// The columns the screen takes to show the text: two for a double-width
// character; for what has no width of its own, as much as the screen
// library may take to show it (two for "^A", four for each byte of "<FF>").
int display_columns(const char *text);

// The longest start of the text, ending on a boundary between grapheme
// clusters, that the screen shows in at most the given columns (none when
// columns is below 1). A cluster is a character with the combining marks
// and Indic vowel signs after it, and the consonant after a virama or the
// character after a zero-width joiner: a conjunct is never parted.
std::string cut_to_columns(const char *text, int columns);

// True for the characters that act on how a terminal shows the text
// around them without showing anything themselves: C1 controls, the
// bidirectional marks, embeddings, overrides and isolates, the zero-width
// spaces and joiners, the line and paragraph separators, the word joiner
// and invisible operators, the byte order mark, the interlinear
// annotation controls.
bool hides_or_controls(char32_t code);

// One UTF-8 character at the front of a text: its code point, and its
// bytes, none where the front is no valid UTF-8 character (overlong,
// a surrogate, above U+10FFFF, cut short).
struct utf8_character {
    char32_t code = 0;
    std::size_t bytes = 0;
};
utf8_character decode_utf8(std::string_view text);

// The text with every TAB shown as "^I" and, in a UTF-8 locale, every
// character hides_or_controls names shown byte by byte as "<E2><80><AE>":
// as the screen library shows the other controls, so that none can reorder
// a row or move the cursor.
std::string shown_controls(const std::string &text);

// The text with everything that could act on a terminal or hide what it
// shows written as an escape: "\\" for a backslash; \a \b \t \n \v \f \r
// and \e; \xHH for any other C0 control, DEL, and each byte that is not
// part of a valid UTF-8 character (every byte above 0x7f where the
// locale's character set is not UTF-8); \uHHHH for C1 controls and for
// the invisible and bidirectional format characters. The result holds
// printable characters and blanks only: for texts from outside that a
// message quotes on a plain terminal.
std::string escaped_text(std::string_view text);
