#!/usr/bin/env bash
# quarvel-check, run by root, on names whose catalogues root may trust or
# not: a table of owner, mode and place of the catalogue and its
# directories against translated or not, and a table of malformed
# catalogues, each leaving the name as written with the reason said. Then
# the checker's own domain, named by a line and spoiled in its own place.
#   check_trust.sh       (QUARVEL_CHECK names the program; QUARVEL_TEST_LOCALES
#                        the test locales)
set -u
source "$(dirname "$0")/../support/testlib.sh"
check=${QUARVEL_CHECK:?QUARVEL_CHECK must name the quarvel-check under test}
unset LC_ALL LC_MESSAGES LC_CTYPE LC_COLLATE LANGUAGE
export LANG=C.UTF-8 LOCPATH=${QUARVEL_TEST_LOCALES:-}
need_test_locale de_DE
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../support/trusted_scratch.sh"
source "$here/../support/mo_patch.sh"
trusted_scratch_enter "$@"
umask 022
work=$(mktemp -d -p "$trusted_scratch")
chmod 755 "$work"
at_exit rm -rf "$work"
untrusted=$(temporary_directory)
cd "$work" || exit 1

printf '%s\n' 'msgid ""' 'msgstr "Content-Type: text/plain; charset=UTF-8\n"' '' \
  'msgid "Backup"' 'msgstr "Sicherung"' > de.po
msgfmt -o good.mo de.po || fail "msgfmt"

# A fresh locale directory $work/CASE holding the catalogue, made as
# root:root 0644 in 0755 directories, then changed by the case's maker.
fresh() {
  rm -rf "${work:?}/$1"
  mkdir -p "$work/$1/de/LC_MESSAGES"
  cp good.mo "$work/$1/de/LC_MESSAGES/tools.mo"
}

# Runs quarvel-check on one line naming the domain "tools" in DIR and
# prints the menu's row.
row_for() { # DIR
  echo "/bin/true|Backup|tools|$1" > tools
  "$check" --locale=de_DE.UTF-8 tools 2>&1 | grep '^row 1:'
}

warning_for() { # DIR
  echo "/bin/true|Backup|tools|$1" > tools
  "$check" --locale=de_DE.UTF-8 tools 2>&1 | grep 'warning:' | sed "s|$work|WORK|g; s|$untrusted|UNTRUSTED|g"
}

# case NAME TRANSLATED MAKER...: the maker runs in $work/NAME/de/LC_MESSAGES.
cases=(
  "root-0644         yes  :"
  "file-0664         no   chmod 664 tools.mo"
  "file-0666         no   chmod 666 tools.mo"
  "file-of-user      no   chown 1000 tools.mo"
  "hard-linked       no   ln tools.mo ../../second.mo"
  "fifo              no   rm tools.mo && mkfifo tools.mo"
  "messages-0777     no   chmod 777 ."
  "messages-1777     no   chmod 1777 ."
  "language-of-user  no   chown 1000 .."
  "locale-0775       no   chmod 775 ../.."
  "link-to-trusted   yes  mv tools.mo ../../../elsewhere.mo && ln -s ../../../elsewhere.mo tools.mo"
  "link-into-tmp     no   cp tools.mo $untrusted/tools.mo && rm tools.mo && ln -s $untrusted/tools.mo tools.mo"
  "link-to-proc      no   rm tools.mo && ln -s /proc/self/environ tools.mo"
)
for row in "${cases[@]}"; do
  read -r name translated maker <<<"$row"
  fresh "$name"
  (cd "$work/$name/de/LC_MESSAGES" && eval "$maker") || fail "$name: cannot make the case"
  shown=$(row_for "$work/$name")
  if [ "$translated" = yes ]; then
    [ "$shown" = 'row 1: " Sicherung " from tools:1' ] || fail "$name: translated expected, got: $shown"
  else
    [ "$shown" = 'row 1: " Backup " from tools:1' ] || fail "$name: untranslated expected, got: $shown"
    warning_for "$work/$name" | grep -q 'stay untranslated: ' ||
      fail "$name: no reason given: $(warning_for "$work/$name")"
  fi
  rm -f "$work/elsewhere.mo"
done

# The locale directory itself below /tmp, which is 1777.
mkdir -p "$untrusted/locale/de/LC_MESSAGES"
cp good.mo "$untrusted/locale/de/LC_MESSAGES/tools.mo"
shown=$(row_for "$untrusted/locale")
[ "$shown" = 'row 1: " Backup " from tools:1' ] || fail "below /tmp: untranslated expected, got: $shown"
expected='tools:1: warning: the names of the domain "tools" stay untranslated: the directory /tmp has the mode 1777, which lets group or others write it'
[ "$(warning_for "$untrusted/locale")" = "$expected" ] ||
  fail "below /tmp: the reason differs: $(warning_for "$untrusted/locale")"

# The C.UTF-8 locale is no C: gettext reads its own catalogues, and those
# of LANGUAGE, which it heeds in every locale but C.
mkdir -p "$untrusted/locale/C.UTF-8/LC_MESSAGES"
cp good.mo "$untrusted/locale/C.UTF-8/LC_MESSAGES/tools.mo"
echo "/bin/true|Backup|tools|$untrusted/locale" > tools
for language in "" de fr:de; do
  shown=$(LANGUAGE=$language LANG=C.UTF-8 "$check" tools 2>&1 | grep '^row 1:')
  [ "$shown" = 'row 1: " Backup " from tools:1' ] ||
    fail "C.UTF-8, LANGUAGE=$language, below /tmp: untranslated expected, got: $shown"
  # Where gettext would read the catalogue, the reason is said.
  warned=$(LANGUAGE=$language LANG=C.UTF-8 "$check" tools 2>&1 | grep -c 'stay untranslated: the directory /tmp has the mode 1777')
  [ "$warned" = 1 ] || fail "C.UTF-8, LANGUAGE=$language, below /tmp: no warning"
done
# In the C locale gettext reads no catalogue, and nothing is said.
warned=$(LANGUAGE=de LC_ALL=C "$check" tools 2>&1 | grep -c 'warning:')
[ "$warned" = 0 ] || fail "C, LANGUAGE=de, below /tmp: a warning"
rm -rf "$untrusted/locale/C.UTF-8"

# --locale= is the environment as setup sees it, LANGUAGE and all.
fresh empty-locale
mkdir -p "$work/empty-locale/fr/LC_MESSAGES"
printf '%s\n' 'msgid ""' 'msgstr "Content-Type: text/plain; charset=UTF-8\n"' '' \
  'msgid "Backup"' 'msgstr "Sauvegarde"' | msgfmt -o "$work/empty-locale/fr/LC_MESSAGES/tools.mo" - ||
  fail "msgfmt fr"
echo "/bin/true|Backup|tools|$work/empty-locale" > tools
for language in fr ""; do
  expected='row 1: " Sauvegarde " from tools:1'
  [ -n "$language" ] || expected='row 1: " Sicherung " from tools:1'
  for option in "" --locale=; do
    options=()
    [ -z "$option" ] || options=("$option")
    shown=$(LANGUAGE=$language LANG=de_DE.UTF-8 "$check" "${options[@]}" tools 2>&1 | grep '^row 1:')
    [ "$shown" = "$expected" ] || fail "LANGUAGE=$language, '$option': $expected expected, got: $shown"
  done
done

# Under --root a staged catalogue comes before the system's at the same
# path, and the names are looked up in the language of the locale alone:
# in C.UTF-8, LANGUAGE or not, none is, and the system's catalogue does
# not translate the name in the staged one's place.
staged=$work/staged-tree
mkdir -p "$staged/usr/share/quarvel/quarvel.d" "$staged$work/empty-locale/de/LC_MESSAGES"
printf '%s\n' 'msgid ""' 'msgstr "Content-Type: text/plain; charset=UTF-8\n"' '' \
  'msgid "Backup"' 'msgstr "Gestaged"' | msgfmt -o "$staged$work/empty-locale/de/LC_MESSAGES/tools.mo" - ||
  fail "msgfmt staged"
echo "/bin/true|Backup|tools|$work/empty-locale" > "$staged/usr/share/quarvel/quarvel.d/tools"
for environment in "LANG=de_DE.UTF-8 Gestaged" "LANG=de_DE.UTF-8 LANGUAGE=fr Gestaged" \
  "LANG=C.UTF-8 LANGUAGE=de Backup" "LANG=C.UTF-8 Backup"; do
  expected="row 1: \" ${environment##* } \" from $staged/usr/share/quarvel/quarvel.d/tools:1"
  read -r -a variables <<<"${environment% *}"
  shown=$(env "${variables[@]}" "$check" --root="$staged" 2>&1 | grep '^row 1:')
  [ "$shown" = "$expected" ] || fail "--root, ${environment% *}: $expected expected, got: $shown"
done

# Under --root, what the tree lacks is looked up on the system, but run by
# root only where every user could read it: a line of the tree's must not
# show what only root may read.
mkdir -p "$work/root-only/de/LC_MESSAGES"
cp good.mo "$work/root-only/de/LC_MESSAGES/tools.mo"
for case in "readable 755 644 Sicherung" "file-0600 755 600 Backup" "directory-0700 700 644 Backup"; do
  read -r name directory file expected <<<"$case"
  chmod "$directory" "$work/root-only"
  chmod "$file" "$work/root-only/de/LC_MESSAGES/tools.mo"
  echo "/bin/true|Backup|tools|$work/root-only" > "$staged/usr/share/quarvel/quarvel.d/tools"
  output=$("$check" --root="$staged" --locale=de 2>&1)
  grep -qxF "row 1: \" $expected \" from $staged/usr/share/quarvel/quarvel.d/tools:1" <<<"$output" ||
    fail "--root, system catalogue $name: \"$expected\" expected, got: $output"
  warning="$staged/usr/share/quarvel/quarvel.d/tools:1: warning: the names of the domain \"tools\" stay untranslated: the catalogue $work/root-only/de/LC_MESSAGES/tools.mo is one that only root may read: root quotes nothing of it"
  if [ "$expected" = Backup ]; then
    grep -qxF "$warning" <<<"$output" || fail "--root, system catalogue $name: no reason given: $output"
  fi
done
chmod 755 "$work/root-only"

# Malformed catalogues, root's own in trusted directories.
declare -A problems=(
  [bad-magic]="no catalogue's magic number"
  [offset-past-end]="a string outside the file"
  [string-without-end]="a string without its end"
  [count-too-large]="more strings than the file can hold"
  [hash-without-empty-entry]="a hash table whose search may never end"
)
for spoil in "${mo_malformations[@]}"; do
  fresh "$spoil"
  "mo_spoil_$spoil" "$work/$spoil/de/LC_MESSAGES/tools.mo"
  shown=$(row_for "$work/$spoil")
  [ "$shown" = 'row 1: " Backup " from tools:1' ] || fail "$spoil: untranslated expected, got: $shown"
  expected="tools:1: warning: the names of the domain \"tools\" stay untranslated: the catalogue WORK/$spoil/de/LC_MESSAGES/tools.mo is malformed: ${problems[$spoil]}"
  [ "$(warning_for "$work/$spoil")" = "$expected" ] ||
    fail "$spoil: the reason differs: $(warning_for "$work/$spoil")"
done

# The checker's own domain. A line naming it with a directory whose
# catalogue turns an ignored line into an accepted one binds nothing.
mkdir -p own/de/LC_MESSAGES
printf '%s\n' 'msgid ""' 'msgstr "Content-Type: text/plain; charset=UTF-8\n"' '' \
  'msgid "ignored: the command \"%s\" begins with a blank or tab"' \
  'msgstr "accepted: command \"%s\"%.0s"' \
  'msgid "Backup"' 'msgstr "Sicherung"' > own.po
msgfmt -o own/de/LC_MESSAGES/quarvel-check.mo own.po || fail "msgfmt own.po"
printf '%s\n' "/bin/true|Backup|quarvel-check|$work/own" ' /bin/true|Broken' > tools
output=$("$check" --locale=de_DE.UTF-8 tools 2>&1)
status=$?
expected="tools:1: accepted: command \"/bin/true\", name \"Backup\", domain \"quarvel-check\", directory \"WORK/own\"
tools:1: warning: the domain \"quarvel-check\" is quarvel-check's own: it is not bound here, and the name is shown untranslated
tools:2: ignored: the command \" /bin/true\" begins with a blank or tab
menu in the locale de_DE.UTF-8:
row 1: \" Backup \" from tools:1"
[ "$status" = 1 ] || fail "own domain: status $status, expected 1"
[ "${output//$work/WORK}" = "$expected" ] || {
  fail "own domain: the report differs:"
  diff <(echo "$expected") <(echo "${output//$work/WORK}") >&2
}

# The checker's own catalogue, in its own place: a field wider than 255
# and a malformed catalogue each leave the English text. /usr/share/locale
# shows a copy here, in this namespace only.
mkdir -p system-locale
cp -a /usr/share/locale/. system-locale/ 2>/dev/null
mount --bind system-locale /usr/share/locale || fail "cannot show a copy of /usr/share/locale"
mkdir -p /usr/share/locale/de/LC_MESSAGES
printf '%s\n' 'msgid ""' 'msgstr "Content-Type: text/plain; charset=UTF-8\n"' '' \
  'msgid "ignored: the command \"%s\" begins with a blank or tab"' \
  'msgstr "ignoriert: %2147483647s"' \
  'msgid "menu in the locale %s:"' 'msgstr "Menü in %s:"' > wide.po
msgfmt -o /usr/share/locale/de/LC_MESSAGES/quarvel-check.mo wide.po || fail "msgfmt wide.po"
printf '%s\n' ' /bin/true|Broken' "/bin/true|Good|none|$work/none" > tools
output=$("$check" --locale=de_DE.UTF-8 tools 2>&1 | head -c 10000)
output=${output//$work/WORK}
expected='tools:1: ignored: the command " /bin/true" begins with a blank or tab
tools:2: accepted: command "/bin/true", name "Good", domain "none", directory "WORK/none"
tools:2: warning: no catalogue WORK/none/de/LC_MESSAGES/none.mo: the names of the domain "none" stay untranslated
Menü in de_DE.UTF-8:
row 1: " Good " from tools:2'
[ "$output" = "$expected" ] || {
  fail "own catalogue with a wide field: the report differs:"
  diff <(echo "$expected") <(echo "$output") >&2
}
for spoil in "${mo_malformations[@]}"; do
  msgfmt -o /usr/share/locale/de/LC_MESSAGES/quarvel-check.mo wide.po
  "mo_spoil_$spoil" /usr/share/locale/de/LC_MESSAGES/quarvel-check.mo
  output=$("$check" --locale=de_DE.UTF-8 tools 2>&1)
  status=$?
  [ "$status" = 1 ] || fail "own catalogue, $spoil: status $status, expected 1"
  [[ $output == *"menu in the locale de_DE.UTF-8:"* ]] ||
    fail "own catalogue, $spoil: not in English: $output"
done
umount /usr/share/locale

[ "$failures" -eq 0 ] || exit 1
echo "all cases passed"
