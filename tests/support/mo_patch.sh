# Bash library: spoils a compiled message catalogue in place, as a test of
# its reader needs. Offsets and values are decimal; words are read and
# written in the byte order the file's magic number shows.
#
#   mo_word FILE OFFSET           prints the 32-bit word at OFFSET
#   mo_set_word FILE OFFSET VALUE writes VALUE as the word at OFFSET
#   mo_set_byte FILE OFFSET BYTE  writes the byte BYTE at OFFSET

mo_word() {
  perl -e 'open my $f, "<", $ARGV[0] or die; binmode $f;
    read $f, my $magic, 4; my $order = unpack("V", $magic) == 0x950412de ? "V" : "N";
    seek $f, $ARGV[1], 0; read $f, my $word, 4; print unpack($order, $word), "\n";' "$1" "$2"
}

mo_set_word() {
  perl -e 'open my $f, "+<", $ARGV[0] or die; binmode $f;
    read $f, my $magic, 4; my $order = unpack("V", $magic) == 0x950412de ? "V" : "N";
    seek $f, $ARGV[1], 0; print $f pack($order, $ARGV[2]);' "$1" "$2" "$3"
}

mo_set_byte() {
  perl -e 'open my $f, "+<", $ARGV[0] or die; binmode $f;
    seek $f, $ARGV[1], 0; print $f chr($ARGV[2]);' "$1" "$2" "$3"
}

# The malformations that the tests try, one per name: each function takes
# the file. The header holds the magic (0), revision (4), count (8) and
# the offsets of the originals (12) and translations (16).
mo_spoil_bad-magic() { mo_set_word "$1" 0 305419896; }
mo_spoil_offset-past-end() {
  local translations
  translations=$(mo_word "$1" 16)
  mo_set_word "$1" $((translations + 4)) 4026531840
}
mo_spoil_string-without-end() {
  local translations length offset
  translations=$(mo_word "$1" 16)
  # The last entry's string lies at the end of the file.
  local count
  count=$(mo_word "$1" 8)
  length=$(mo_word "$1" $((translations + (count - 1) * 8)))
  offset=$(mo_word "$1" $((translations + (count - 1) * 8 + 4)))
  mo_set_byte "$1" $((offset + length)) 120
}
mo_spoil_count-too-large() { mo_set_word "$1" 8 268435456; }
# The names, for the scripts that source this one.
# shellcheck disable=SC2034
mo_malformations=(bad-magic offset-past-end string-without-end count-too-large)
