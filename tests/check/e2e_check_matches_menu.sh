#!/usr/bin/env bash
# quarvel-check and setup on the same drop-in directories, in a German
# locale with real message catalogues: the rows that the check says the
# menu will show are the rows that the menu shows, in the same order. The
# check also reports the files that setup does not trust there.
source "$(dirname "$0")/../support/harness.sh"
: "${CHECK_BINARY:?CHECK_BINARY must name the quarvel-check under test}"
fixtures=$(cd "$(dirname "$0")/../catalogue/fixtures" && pwd)
harness_need_locale de_DE
harness_begin "$@"

# The tools' catalogues, one found under "de", one under "de_DE.utf8".
locale=$harness_dir/locale
mkdir -p "$locale/de/LC_MESSAGES" "$locale/de_DE.utf8/LC_MESSAGES"
msgfmt -o "$locale/de/LC_MESSAGES/tools-a.mo" "$fixtures/tools-a.po"
printf 'msgid ""\nmsgstr "Content-Type: text/plain; charset=UTF-8\\n"\n
msgid "Disk usage"\nmsgstr "Speicherbelegung"\n\nmsgid "Other"\nmsgstr "Andere"\n' > "$harness_dir/b.po"
msgfmt -o "$locale/de_DE.utf8/LC_MESSAGES/tools-b.mo" "$harness_dir/b.po"

tool=$(harness_tool alpha)
etc=$harness_dir/etc
usr=$harness_dir/usr
mkdir -p "$etc" "$usr"
{
  echo "$tool|Alpha tool"
  echo "$tool|Disk usage|tools-b|$locale"
  echo "$tool|Disk usage|tools-a|$locale"
  echo "$tool|Other|tools-b|$locale"
  echo "/nonexistent/tool|Never shown"
  echo " $tool|Blank in front"
  echo "$tool|Network"
  echo "$tool| Network"
  echo "$tool|Ärger"
  echo "$tool|zebra"
} > "$etc/tools"
# The same file name in both directories: the first directory's line stays.
printf '%s|Network\n%s|Net|tools-a|%s\n' "$tool" "$tool" "$locale" > "$usr/tools"
# A file name that collates before "tools": its line stays.
echo "$tool|Alpha tool" > "$usr/aa-first"
echo "$tool|Left over" > "$etc/tools.dpkg-dist"
echo "$tool|Open to all" > "$etc/open-to-all"
chmod 666 "$etc/open-to-all"
expected_owner=
if echo "$tool|Someone else's" > "$etc/other-user" && chown 65534 "$etc/other-user" 2>/dev/null; then
  expected_owner="/etc/quarvel.d/other-user: passed over: owned by user ID 65534, not by root"
else
  rm -f "$etc/other-user"  # no other user to give it to in this namespace
fi
harness_drop_ins "$etc" "$usr"
# setup's own texts in English, whatever the host has installed.
mkdir -p "$harness_dir/no-messages"
private_mounts_show /usr/share/locale/de/LC_MESSAGES "$harness_dir/no-messages"

in_german=(env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LOCPATH="$QUARVEL_TEST_LOCALES" LANG=de_DE.UTF-8)

report=$("${in_german[@]}" "$CHECK_BINARY")
status=$?
harness_expect "status of the check" "$status" 1
trim() { sed 's/^[[:space:]]*//; s/[[:space:]]*$//'; }
# The row texts of the report, trimmed as the screen shows them.
check_rows=$(sed -n 's/^row [0-9]*: "\(.*\)" from .*/\1/p' <<<"$report" | trim)

harness_start "${in_german[@]}" "$SETUP_BINARY"
harness_wait_for "Choose a Tool"
# The rows of the list: the lines inside the window's frame, below its
# title and above the buttons, that are not blank.
menu_rows=$(harness_screen | sed -n '/Choose a Tool/,/Run Tool/p' |
  sed -n 's/^ *│\([^│┌┐└┘─]*\)│ *$/\1/p' | trim | sed '/^$/d')
harness_keys Tab Tab Enter
harness_wait_for_exit
harness_expect "status of setup" "$(harness_status)" 0

[ -n "$menu_rows" ] || harness_fail "no rows read off the screen"
harness_expect "rows of the check and of the menu" "$check_rows" "$menu_rows"
for hidden in "Never shown" "Blank in front" "Left over" "Open to all" "Someone else's"; do
  harness_expect "rows showing \"$hidden\"" "$(grep -cF -- "$hidden" <<<"$check_rows")" 0
done
harness_expect "rows translated" "$(grep -cxE 'Plattenbelegung|Speicherbelegung|Netz' <<<"$check_rows")" 3

harness_expect "left-over file" "$(grep -F tools.dpkg-dist <<<"$report")" \
  '/etc/quarvel.d/tools.dpkg-dist: passed over: the name contains ".dpkg-dist"'
harness_expect "file open to all" "$(grep -F open-to-all <<<"$report")" \
  '/etc/quarvel.d/open-to-all: passed over: its mode 0666 lets group or others write it'
harness_expect "file of another user" "$(grep -F other-user <<<"$report")" "$expected_owner"
harness_expect "line kept from the first directory" \
  "$(grep -F 'warning: not shown: the name "Network"' <<<"$report")" \
  '/usr/share/quarvel/quarvel.d/tools:1: warning: not shown: the name "Network" is also that of /etc/quarvel.d/tools:7, which stays'

# A file named through a link is judged as the file it leads to, as
# setup judges it in its drop-in directory.
ln -s /etc/quarvel.d/open-to-all "$harness_dir/link-in"
for operand in "$harness_dir/link-in" /etc/quarvel.d/open-to-all; do
  report=$("$CHECK_BINARY" --locale=C.UTF-8 "$operand")
  status=$?
  harness_expect "status for $operand" "$status" 1
  harness_expect "report for $operand" "$(head -n 1 <<<"$report")" \
    "$operand: passed over: its mode 0666 lets group or others write it"
done

# Drop-in directories that are missing or empty leave nothing to check,
# and a missing one is no fault: setup passes it over too.
harness_drop_ins "" ""
report=$("${in_german[@]}" "$CHECK_BINARY")
status=$?
harness_expect "status without descriptions" "$status" 0
harness_expect "report without descriptions" "$(grep -v ': directory not read: ' <<<"$report")" \
  "menu in the locale de_DE.UTF-8: empty"
