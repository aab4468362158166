#!/usr/bin/env bash
# quarvel-check on a package's staged tree (--root), as the packaging
# helpers run it: commands and catalogues found under the tree or on the
# system, links in the tree resolved in it, the staged mode judged, --strict, translations for two languages
# read from the catalogues in C.UTF-8, and one package against a fake
# installed tree (--with-installed). Needs neither root nor a namespace:
# a staged tree is not judged by its owner.
#   check_staged.sh     (QUARVEL_CHECK names the program)
set -u
source "$(dirname "$0")/../support/testlib.sh"
source "$(dirname "$0")/expect_report.sh"
check=${QUARVEL_CHECK:?QUARVEL_CHECK must name the quarvel-check under test}
unset LC_ALL LC_MESSAGES LC_CTYPE LC_COLLATE LANGUAGE
export LANG=C.UTF-8
umask 022
work=$(temporary_directory)
cd "$work" || exit 1


program() { mkdir -p "$(dirname "$1")" && printf '#!/bin/sh\n' > "$1" && chmod 755 "$1"; }
catalogue() { # MO-FILE MSGID MSGSTR
  mkdir -p "$(dirname "$1")"
  printf 'msgid ""\nmsgstr "Content-Type: text/plain; charset=UTF-8\\n"\n\nmsgid "%s"\nmsgstr "%s"\n' \
    "$2" "$3" | msgfmt -o "$1" - || fail "msgfmt $1"
}
dropins=usr/share/quarvel/quarvel.d
installed=/$dropins/foo-tools

# --- A good package: its program staged, another from the system ---

mkdir -p good/$dropins
program good/usr/sbin/foo-net
printf '# Tools of foo-tools.\n\n/usr/sbin/foo-net --text|Foo network|foo-tools\n/bin/true|Foo shell|foo-tools\n' \
  > good$installed
good_lines() {
  cat <<REPORT
good$installed:3: accepted: command "/usr/sbin/foo-net --text", name "Foo network", domain "foo-tools", directory "/usr/share/locale"
good$installed:3: note: the program good/usr/sbin/foo-net is found in the staged tree
good$installed:4: accepted: command "/bin/true", name "Foo shell", domain "foo-tools", directory "/usr/share/locale"
good$installed:4: note: the program /bin/true is found on the running system
REPORT
}
good_report() {
  good_lines
  cat <<REPORT
menu in the locale C.UTF-8:
row 1: " Foo network " from good$installed:3
row 2: " Foo shell " from good$installed:4
REPORT
}
# The form that dh_quarvel runs: a relative root, the installed path.
good_report | expect_run "good package" 0 "$check" --root=good "$installed"
good_report | expect_run "good package, strict" 0 "$check" --root=good/ --strict "$installed"
# Without --root the staged program is not found.
expect_run "good package without --root" 1 "$check" "good$installed" <<EOF
good$installed:3: ignored: neither "/usr/sbin/foo-net --text" nor its program part "/usr/sbin/foo-net" is executable: No such file or directory
good$installed:4: accepted: command "/bin/true", name "Foo shell", domain "foo-tools", directory "/usr/share/locale"
menu in the locale C.UTF-8:
row 1: " Foo shell " from good$installed:4
EOF

# --- Links in the staged tree resolve in it, as they will once installed ---

mkdir -p linked/$dropins linked/usr/sbin
program linked/usr/lib/foo-tools/foo-net
ln -s /usr/lib/foo-tools/foo-net linked/usr/sbin/foo-net
ln -s ../lib/foo-tools/foo-net linked/usr/sbin/foo-users
printf '/usr/sbin/foo-net|Foo network|foo-tools\n/usr/sbin/foo-users|Foo users|foo-tools\n' \
  > linked$installed
expect_run "links in the staged tree" 0 "$check" --root=linked --strict "$installed" <<EOF
linked$installed:1: accepted: command "/usr/sbin/foo-net", name "Foo network", domain "foo-tools", directory "/usr/share/locale"
linked$installed:1: note: the program linked/usr/sbin/foo-net is found in the staged tree
linked$installed:2: accepted: command "/usr/sbin/foo-users", name "Foo users", domain "foo-tools", directory "/usr/share/locale"
linked$installed:2: note: the program linked/usr/sbin/foo-users is found in the staged tree
menu in the locale C.UTF-8:
row 1: " Foo network " from linked$installed:1
row 2: " Foo users " from linked$installed:2
EOF

# Absolute links in the tree, to a description file and to a catalogue,
# lead into the tree, never to the build machine's files; nor does a "../"
# that climbs above the tree's top.
mkdir -p abs/$dropins abs/etc/qvtest abs/usr/lib/foo-tools/locale/de/LC_MESSAGES
program abs/usr/sbin/foo-net
printf '/usr/sbin/foo-net|Foo network|foo-tools|/usr/lib/foo-tools/locale\n' > abs/etc/qvtest/tools
ln -s /etc/qvtest/tools abs/$dropins/foo
ln -s ../../../../../../../../etc/qvtest/tools abs/$dropins/climbing
catalogue abs/usr/share/foo-tools.mo "Foo network" "Foo-Netzwerk"
ln -s /usr/share/foo-tools.mo abs/usr/lib/foo-tools/locale/de/LC_MESSAGES/foo-tools.mo
# Links to the machine's own files, which the tree does not hold.
ln -s /etc/passwd abs/$dropins/passwd
ln -s /etc abs/$dropins/etc-dir
abs_lines() { # NAME
  cat <<REPORT
abs/$dropins/$1:1: accepted: command "/usr/sbin/foo-net", name "Foo network", domain "foo-tools", directory "/usr/lib/foo-tools/locale"
abs/$dropins/$1:1: note: the program abs/usr/sbin/foo-net is found in the staged tree
REPORT
}
for name in foo climbing; do
  expect_run "absolute link $name in the tree" 0 "$check" --root=abs "/$dropins/$name" <<EOF
$(abs_lines "$name")
menu in the locale C.UTF-8:
row 1: " Foo network " from abs/$dropins/$name:1
EOF
  expect_run "absolute link $name to a catalogue in the tree" 0 \
    "$check" --root=abs --locale=de "/$dropins/$name" <<EOF
$(abs_lines "$name")
abs/$dropins/$name:1: note: the catalogue abs/usr/lib/foo-tools/locale/de/LC_MESSAGES/foo-tools.mo is found in the staged tree
menu in the locale de:
row 1: " Foo-Netzwerk " from abs/$dropins/$name:1
EOF
done
expect_run "a link to the machine's file" 1 "$check" --root=abs "/$dropins/passwd" <<EOF
abs/$dropins/passwd: passed over: cannot be opened: No such file or directory
menu in the locale C.UTF-8: empty
EOF
output=$("$check" --root=abs "/$dropins/etc-dir/passwd" 2>&1)
[ "$?" = 1 ] || fail "a link to the machine's directory: status not 1"
[[ $output != *root:* ]] || fail "a link to the machine's directory: its file is quoted: $output"

# A staged directory open to others passes over what lies in it.
mkdir -p opendir/$dropins/sub
printf '/bin/true|Open\n' > opendir/$dropins/sub/open
chmod 777 opendir/$dropins/sub
ln -s sub/open opendir/$dropins/open
expect_run "staged directory 0777" 1 "$check" --root=opendir "/$dropins/open" <<EOF
opendir/$dropins/open: passed over: the directory opendir/$dropins/sub has the mode 0777, which lets group or others write it
menu in the locale C.UTF-8: empty
EOF

# A tree that is not there checks nothing, and says so; an empty name
# names none, not the working directory.
for tree in nonexistent "good$installed" ""; do
  reason="No such file or directory"
  [ -e "$tree" ] && reason="Not a directory"
  expect_run "--root=$tree" 2 "$check" --root="$tree" <<EOF
quarvel-check: the staged tree $tree cannot be read: $reason
EOF
done

# Every language, when the domain has a catalogue in none: said, and
# counted under --strict.
plain=$("$check" --root=linked "$installed")
for strict in 0 1; do
  options=(--locale=all)
  [ "$strict" = 0 ] || options+=(--strict)
  {
    head -n 4 <<<"$plain"
    echo "linked$installed:1: warning: no catalogue of the domain \"foo-tools\" in linked/usr/share/locale for any language: its names stay untranslated"
    tail -n +5 <<<"$plain"
  } | expect_run "every language, no catalogue, strict $strict" "$strict" \
    "$check" --root=linked "${options[@]}" "$installed"
done

# --- A typo in a command, fields out of order, a file staged 0664 ---

mkdir -p bad/$dropins
program bad/usr/sbin/foo-net
printf '/usr/sbin/foo-nett|Foo network|foo-tools\n/bin/true|foo-tools|Foo user accounts\n' > bad$installed
printf '/bin/true|Open\n' > bad/$dropins/open
chmod 664 bad/$dropins/open
expect_run "typo" 1 "$check" --root=bad "$installed" <<EOF
bad$installed:1: ignored: "/usr/sbin/foo-nett" is not executable: No such file or directory
bad$installed:1: note: not found in the staged tree bad either
bad$installed:2: accepted: command "/bin/true", name "foo-tools", domain "Foo user accounts", directory "/usr/share/locale"
bad$installed:2: warning: the domain "Foo user accounts" holds a blank: the fields are probably out of order
bad$installed:2: note: the program /bin/true is found on the running system
menu in the locale C.UTF-8:
row 1: " foo-tools " from bad$installed:2
EOF
expect_run "staged 0664" 1 "$check" --root=bad "/$dropins/open" <<EOF
bad/$dropins/open: passed over: its mode 0664 lets group or others write it
menu in the locale C.UTF-8: empty
EOF
# The staged drop-in directories, as the RPM macro checks them.
output=$("$check" --root=bad "/$dropins" 2>&1)
[ "$?" = 1 ] || fail "the staged drop-in directory: status not 1"
grep -qxF "bad/$dropins/open: passed over: its mode 0664 lets group or others write it" <<<"$output" ||
  fail "the staged drop-in directory: the open file is not passed over: $output"

# A warning alone counts only with --strict.
mkdir -p warned/$dropins
printf '/bin/true|foo-tools|Foo user accounts\n' > warned$installed
status_of() { "$@" > /dev/null 2>&1; echo "$?"; }
[ "$(status_of "$check" --root=warned "$installed")" = 0 ] || fail "a warning alone: status not 0"
[ "$(status_of "$check" --root=warned --strict "$installed")" = 1 ] ||
  fail "a warning alone, strict: status not 1"

# --- Translations for two languages in C.UTF-8, from the catalogues ---

catalogue good/usr/share/locale/de/LC_MESSAGES/foo-tools.mo "Foo network" "Foo-Netzwerk"
german() {
  good_lines
  cat <<REPORT
good$installed:3: note: the catalogue good/usr/share/locale/de/LC_MESSAGES/foo-tools.mo is found in the staged tree
good$installed:4: warning: "Foo shell" is not translated by good/usr/share/locale/de/LC_MESSAGES/foo-tools.mo
menu in the locale de:
row 1: " Foo shell " from good$installed:4
row 2: " Foo-Netzwerk " from good$installed:3
REPORT
}
{
  german
  cat <<REPORT
good$installed:3: warning: no catalogue good/usr/share/locale/fr/LC_MESSAGES/foo-tools.mo: the names of the domain "foo-tools" stay untranslated
menu in the locale fr:
row 1: " Foo network " from good$installed:3
row 2: " Foo shell " from good$installed:4
REPORT
} | expect_run "German and French" 0 "$check" --root=good --locale=de,fr "$installed"
# Every language the domain has a catalogue for: German alone, whose
# warning counts under --strict.
german | expect_run "every language, strict" 1 "$check" --root=good --locale=all --strict "$installed"
# A catalogue staged open to others is not read.
chmod 666 good/usr/share/locale/de/LC_MESSAGES/foo-tools.mo
expect_run "open catalogue" 0 "$check" --root=good --locale=de "$installed" <<EOF
$(good_lines)
good$installed:3: warning: the names of the domain "foo-tools" stay untranslated: the catalogue good/usr/share/locale/de/LC_MESSAGES/foo-tools.mo has the mode 0666, which lets group or others write it
menu in the locale de:
row 1: " Foo network " from good$installed:3
row 2: " Foo shell " from good$installed:4
EOF

# --- One package against the installed others ---

# A fake installed tree: the package's own file, a file whose name the
# package hides, one whose name hides the package's, and a broken file
# and one open to others, which are none of the package's business, nor
# is the clash of "Other tool" between two other files.
mkdir -p inst/etc/quarvel.d inst/$dropins
program inst/usr/sbin/foo-net
printf '/usr/sbin/foo-net|Foo network|foo-tools\n/bin/true|Foo shell|foo-tools\n' > inst$installed
printf '/bin/true|Foo network\n/bin/true|Other tool\n' > inst/etc/quarvel.d/other
printf ' /bin/broken|Broken\n/bin/true|Other tool\n/bin/true|Foo shell\n' > inst/$dropins/broken
printf '/bin/true|Open\n' > inst/$dropins/open
chmod 666 inst/$dropins/open
inst_lines() {
  cat <<REPORT
inst$installed:1: accepted: command "/usr/sbin/foo-net", name "Foo network", domain "foo-tools", directory "/usr/share/locale"
inst$installed:1: note: the program inst/usr/sbin/foo-net is found in the staged tree
inst$installed:2: accepted: command "/bin/true", name "Foo shell", domain "foo-tools", directory "/usr/share/locale"
inst$installed:2: note: the program /bin/true is found on the running system
REPORT
}
against_installed() {
  inst_lines
  cat <<REPORT
inst/etc/quarvel.d/other:1: warning: not shown: the name "Foo network" is also that of inst$installed:1, which stays
inst$installed:2: warning: not shown: the name "Foo shell" is also that of inst/$dropins/broken:3, which stays
menu in the locale C.UTF-8:
row 1: " Foo network " from inst$installed:1
row 2: " Foo shell " from inst/$dropins/broken:3
row 3: " Other tool " from inst/$dropins/broken:2
REPORT
}
against_installed | expect_run "with the installed" 0 "$check" --root=inst --with-installed "$installed"
against_installed |
  expect_run "with the installed, strict" 1 "$check" --root=inst --with-installed --strict "$installed"
# Alone, the package is clean, and nothing of the others is read.
expect_run "without the installed" 0 "$check" --root=inst --strict "$installed" <<EOF
$(inst_lines)
menu in the locale C.UTF-8:
row 1: " Foo network " from inst$installed:1
row 2: " Foo shell " from inst$installed:2
EOF
