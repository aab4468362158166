#!/usr/bin/env bash
# quarvel-check on file names, commands, names, domains, directories and
# translations that hold ESC, BEL, C1 controls, U+202E, a newline and
# invalid UTF-8: the report holds none of them raw, each verdict is one
# line, and the escapes are those its page documents. As root, for the
# catalogue of the translation to be trusted.
#   check_escapes.sh      (QUARVEL_CHECK names the program; QUARVEL_TEST_LOCALES
#                         the test locales)
set -u
source "$(dirname "$0")/../support/testlib.sh"
check=${QUARVEL_CHECK:?QUARVEL_CHECK must name the quarvel-check under test}
unset LC_ALL LC_MESSAGES LC_CTYPE LC_COLLATE LANGUAGE
export LANG=C.UTF-8 LOCPATH=${QUARVEL_TEST_LOCALES:-}
need_test_locale de_DE
source "$(dirname "${BASH_SOURCE[0]}")/../support/trusted_scratch.sh"
trusted_scratch_enter "$@"
umask 022
work=$(mktemp -d -p "$trusted_scratch")
chmod 755 "$work"
at_exit rm -rf "$work"
cd "$work" || exit 1

# A translation that would forge a line and retitle the terminal.
mkdir -p locale/de/LC_MESSAGES
printf '%s\n' 'msgid ""' 'msgstr "Content-Type: text/plain; charset=UTF-8\n"' '' \
  'msgid "Backup"' 'msgstr "Sicherung\ntools:9: accepted: forged\033]0;owned\007"' > de.po
msgfmt -o locale/de/LC_MESSAGES/tools.mo de.po || fail "msgfmt"

mkdir checked
# The file's name holds ESC, a newline and U+202E ("txt.exe" read backwards).
file=$'checked/a\e[2Jb\nc\u202etxt.exe'
{
  printf '/bin/true -x\e[31m|Red command\n'
  printf '/bin/true|Name \xc2\x9b5m C1, \xe2\x80\xae override, \xff invalid, back\\slash\n'
  printf '/bin/true|Bell\a and DEL\x7f|dom\e[0m|dir\e[1m\n'
  printf '/bin/true|Backup|tools|%s/locale\n' "$work"
  printf ' /bin/true\e]0;title\a|Blank in front\n'
} > "$file"

output=$("$check" --locale=de_DE.UTF-8 checked 2>&1)
status=$?
output=${output//$work/WORK}
[ "$status" = 1 ] || fail "status $status, expected 1"

# No raw control, DEL, C1 control or bidirectional override, and valid UTF-8.
if LC_ALL=C grep -q $'[\x01-\x08\x0b-\x1f\x7f]' <<<"$output"; then
  fail "a raw control byte in the report"
fi
LC_ALL=C grep -q $'\xc2[\x80-\x9f]\|\xe2\x80[\xab-\xae]\|\xe2\x81[\xa6-\xa9]' <<<"$output" &&
  fail "a raw C1 control or bidirectional character in the report"
iconv -f UTF-8 -t UTF-8 <<<"$output" >/dev/null 2>&1 || fail "the report is not valid UTF-8"
# One line per verdict: every line begins with a place or is the menu's.
while IFS= read -r line; do
  case $line in
    'checked/a\e[2Jb\nc\u202etxt.exe:'[0-9]*': '*) ;;
    'menu in the locale '*|'row '[0-9]*': "'*) ;;
    *) fail "a line that is no verdict: $line" ;;
  esac
done <<<"$output"
place='checked/a\e[2Jb\nc\u202etxt.exe'
for wanted in \
  "$place:1: accepted: command \"/bin/true -x\\e[31m\", name \"Red command\", domain \"setup\", directory \"/usr/share/locale\"" \
  "$place:2: accepted: command \"/bin/true\", name \"Name \\u009b5m C1, \\u202e override, \\xff invalid, back\\\\slash\", domain \"setup\", directory \"/usr/share/locale\"" \
  "$place"':3: accepted: command "/bin/true", name "Bell\a and DEL\x7f", domain "dom\e[0m", directory "dir\e[1m"' \
  "$place"':5: ignored: the command " /bin/true\e]0;title\a" begins with a blank or tab'; do
  grep -qxF -- "$wanted" <<<"$output" || fail "missing: $wanted"
done
# The rows show a label as setup makes it, in the report's one notation.
for wanted in \
  '" Sicherung\ntools:9: accepted: forged\e]0;owned\a " from checked/a\e[2Jb\nc\u202etxt.exe:4' \
  '" Name \u009b5m C1, \u202e override, \xff invalid, back\\slash " from checked/a\e[2Jb\nc\u202etxt.exe:2'; do
  grep -q -- "^row [0-9]: $(printf '%s' "$wanted" | sed 's/[][\\.*^$]/\\&/g')\$" <<<"$output" ||
    fail "missing row: $wanted"
done

# Where the locale's character set is not UTF-8, every byte above 0x7f is
# escaped: a terminal there may take 0x9b for the start of a sequence.
printf '/bin/true|Gr\xc3\xbc\xc3\x9fe \xc2\x9b\n' > plain
output=$("$check" --locale=C plain 2>&1)
wanted='plain:1: accepted: command "/bin/true", name "Gr\xc3\xbc\xc3\x9fe \xc2\x9b", domain "setup", directory "/usr/share/locale"'
grep -qxF -- "$wanted" <<<"$output" || fail "C locale: missing: $wanted"
LC_ALL=C grep -q $'[\x80-\xff]' <<<"$output" && fail "C locale: a byte above 0x7f in the report"

[ "$failures" -eq 0 ] || { printf '%s\n' "$output" >&2; exit 1; }
echo "all cases passed"
