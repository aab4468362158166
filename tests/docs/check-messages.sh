#!/usr/bin/env bash
# A program's manual page shows every message that the program prints:
#  - each line of each message of its template, the usage text apart, in
#    the page's text, each conversion ("%s", "%d", ...) standing for a word
#    of the page such as FILE or REASON;
#  - each line that it writes on standard error for the cases of the table
#    below, which its template does not hold (the option parser's and the
#    system library's), as a line of the page, such as an item of a list,
#    each word set in italics there (FILE, REASON, ...) standing for any
#    text.
#   check-messages.sh PAGE TEMPLATE|- PROGRAM
set -u
source "$(dirname "$0")/../support/testlib.sh"
page=$1 template=$2 program=$3
name=$(basename "$page")
work=$(temporary_directory)
export LC_ALL=C.UTF-8
unset LANGUAGE

squeeze() { tr -s ' \t\n' '   '; }
formatted=$(groff -Tutf8 -mandoc -rLL=500n "$page" 2>&1 | col -bx | squeeze)

# Whether the page's text shows the message, each conversion matching one
# word.
shows() {
  FORMATTED=$formatted MESSAGE=$1 perl -e '
    my @parts = split /%[-0-9]*[jz]?[sduo]/, $ENV{MESSAGE}, -1;
    my $pattern = join "\\S+", map { quotemeta } @parts;
    exit($ENV{FORMATTED} =~ /$pattern/ ? 0 : 1);'
}

# The template's messages, each ended by a NUL; its header names no
# charset yet, so one is given.
messages() {
  # shellcheck disable=SC2016 # msgexec's shell expands the variable
  sed 's/charset=CHARSET/charset=UTF-8/' "$template" |
    msgexec -i - sh -c 'printf "%s\0" "${MSGEXEC_MSGID_PLURAL:-$MSGEXEC_MSGID}"'
}

if [ "$template" != - ]; then
  count=0
  while IFS= read -r -d '' message; do
    # The header, and the usage text, which --help shows.
    if [ -z "$message" ] || [[ $message == Usage:* ]]; then
      continue
    fi
    # Each line of a message by itself, without the blanks around it; the
    # page may set the lines of a message apart.
    while IFS= read -r line; do
      line=$(sed 's/^ *//; s/ *$//; s/  */ /g' <<<"$line")
      [ -n "$line" ] || continue
      count=$((count + 1))
      shows "$line" || fail "$name does not show the message: $line"
    done <<<"$message"
  done < <(messages)
  [ "$count" -gt 0 ] || fail "no messages in $template"
fi

# page <TAB> a command line, run in a scratch directory with "$program"
# naming the program and "$page" a file, that makes it write messages that
# its template does not hold.
cases=$(grep -P "^\Q$name\E\t" <<'EOF_TABLE' | cut -f2-
quarvel-check.1	"$program" --bogus
quarvel-check.1	"$program" --strict=yes
quarvel-check.1	"$program" -x
quarvel-check.1	"$program" --locale
quarvel-check.1	"$program" --root
quarvel-check.1	"$program" --help=1
quarvel-check.1	"$program" --ver
quarvel-check.1	"$program" --locale=xx_XX.UTF-8
quarvel-check.1	"$program" > /dev/full
vembrel.1	"$program" -x logo
vembrel.1	"$program" -m
vembrel.1	"$program" --bogus=1 logo
vembrel.1	"$program" --HE logo
vembrel.1	"$program" --help=1
vembrel.1	"$program" --vers=1
vembrel.1	"$program" --= logo
vembrel.1	"$program"
vembrel.1	"$program" logo < "$page" > /dev/full
vembrel.1	"$program" logo < /
vembrel.1	cp "$page" same && "$program" logo < same >> same
setup.8	"$program" < /dev/null
EOF_TABLE
)

# The lines of the page, each a pattern of a whole line: its text as it
# stands, each word in italics (underlined in the formatter's output) any
# text. The lines are long enough that no item of a list is broken.
mandoc -T ascii -O width=1000 "$page" > "$work/lines"
matches_a_line() {
  LINES=$work/lines LINE=$1 perl -e '
    open my $lines, "<", $ENV{LINES} or die;
    while (my $line = <$lines>) {
      chomp $line;
      $line =~ s/^\s+//;
      next if $line eq "";
      my $pattern = "";
      while ($line =~ /\G(?:((?:_\x08.)+)|(.)\x08.|(.))/gcs) {
        $pattern .= defined $1 ? ".*" : quotemeta($2 // $3);
      }
      exit 0 if $ENV{LINE} =~ /^$pattern$/;
    }
    exit 1;'
}

cd "$work" || exit 1
export program page
base=$(basename "$program")
while IFS= read -r command; do
  [ -n "$command" ] || continue
  bash -c "$command" > /dev/null 2> stderr
  printed=0
  while IFS= read -r line; do
    [ -n "$line" ] || continue
    printed=1
    line=${line//"$program"/$base}
    matches_a_line "$line" || fail "$name shows no line for what \`$command\` printed: $line"
  done < stderr
  [ "$printed" = 1 ] || fail "\`$command\` printed nothing on standard error"
done <<< "$cases"
