#!/usr/bin/env bash
# quarvel-check in a German locale, on names of domains with real message
# catalogues built with msgfmt: translations found and missing, catalogues
# missing, catalogues found under a longer locale name, LANGUAGE, and the
# menu translated and sorted as setup would show it; and languages read
# from the catalogues themselves, without their locales.
#   check_translations.sh FIXTURES   (QUARVEL_CHECK names the program;
#                                    QUARVEL_TEST_LOCALES the test locales)
set -u
source "$(dirname "$0")/../support/testlib.sh"
source "$(dirname "$0")/expect_report.sh"
check=${QUARVEL_CHECK:?QUARVEL_CHECK must name the quarvel-check under test}
fixtures=$(cd "${1:?usage: check_translations.sh FIXTURES}" && pwd)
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


catalogue() { # PO-FILE LOCALE-NAME DOMAIN
  mkdir -p "locale/$2/LC_MESSAGES"
  msgfmt -o "locale/$2/LC_MESSAGES/$3.mo" "$1" || fail "msgfmt $1"
}
catalogue "$fixtures/tools-a.po" de tools-a
catalogue "$fixtures/tools-b.po" de_DE.utf8 tools-b
printf 'msgid ""\nmsgstr "Content-Type: text/plain; charset=UTF-8\\n"\n\nmsgid "Disk usage"\nmsgstr "Disque"\n' \
  > fr.po
catalogue fr.po fr tools-a

{
  echo "/bin/true|Disk usage|tools-a|$work/locale"
  echo "/bin/true|Network|tools-a|$work/locale"
  echo "/bin/true|Net|tools-a|$work/locale"
  echo "/bin/true|Untranslated|tools-a|$work/locale"
  echo "/bin/true|Disk usage|tools-b|$work/locale"
  echo "/bin/true|Unknown|tools-b|$work/locale"
  echo "/bin/true|Älter|tools-c|$work/locale"
  echo "/bin/true|Zebra|tools-c|$work/locale"
  echo "/bin/true|alpha|tools-c|$work/locale"
} > tools
accepted='accepted: command "/bin/true", name'

expect_run "German" 0 "$check" --locale=de_DE.UTF-8 tools <<EOF
tools:1: $accepted "Disk usage", domain "tools-a", directory "WORK/locale"
tools:2: $accepted "Network", domain "tools-a", directory "WORK/locale"
tools:3: $accepted "Net", domain "tools-a", directory "WORK/locale"
tools:4: $accepted "Untranslated", domain "tools-a", directory "WORK/locale"
tools:4: warning: "Untranslated" is not translated by WORK/locale/de/LC_MESSAGES/tools-a.mo
tools:5: $accepted "Disk usage", domain "tools-b", directory "WORK/locale"
tools:6: $accepted "Unknown", domain "tools-b", directory "WORK/locale"
tools:6: warning: "Unknown" is not translated by WORK/locale/de_DE.utf8/LC_MESSAGES/tools-b.mo
tools:7: $accepted "Älter", domain "tools-c", directory "WORK/locale"
tools:7: warning: no catalogue WORK/locale/de/LC_MESSAGES/tools-c.mo: the names of the domain "tools-c" stay untranslated
tools:8: $accepted "Zebra", domain "tools-c", directory "WORK/locale"
tools:9: $accepted "alpha", domain "tools-c", directory "WORK/locale"
tools:3: warning: not shown: the name "Netz" is also that of tools:2, which stays
menu in the locale de_DE.UTF-8:
row 1: " alpha " from tools:9
row 2: " Älter " from tools:7
row 3: " Netz " from tools:2
row 4: " Plattenbelegung " from tools:1
row 5: " Speicherbelegung " from tools:5
row 6: " Unknown " from tools:6
row 7: " Untranslated " from tools:4
row 8: " Zebra " from tools:8
EOF

# In the C locale nothing is translated, so nothing is missing.
expect_run "C" 0 "$check" tools <<EOF
tools:1: $accepted "Disk usage", domain "tools-a", directory "WORK/locale"
tools:2: $accepted "Network", domain "tools-a", directory "WORK/locale"
tools:3: $accepted "Net", domain "tools-a", directory "WORK/locale"
tools:4: $accepted "Untranslated", domain "tools-a", directory "WORK/locale"
tools:5: $accepted "Disk usage", domain "tools-b", directory "WORK/locale"
tools:6: $accepted "Unknown", domain "tools-b", directory "WORK/locale"
tools:7: $accepted "Älter", domain "tools-c", directory "WORK/locale"
tools:8: $accepted "Zebra", domain "tools-c", directory "WORK/locale"
tools:9: $accepted "alpha", domain "tools-c", directory "WORK/locale"
tools:5: warning: not shown: the name "Disk usage" is also that of tools:1, which stays
menu in the locale C.UTF-8:
row 1: " Disk usage " from tools:1
row 2: " Net " from tools:3
row 3: " Network " from tools:2
row 4: " Unknown " from tools:6
row 5: " Untranslated " from tools:4
row 6: " Zebra " from tools:8
row 7: " alpha " from tools:9
row 8: " Älter " from tools:7
EOF

# LANGUAGE comes first where the environment gives the locale; --locale
# puts it aside, as if setup ran with LC_ALL alone.
head -n 1 tools > first
expect_run "LANGUAGE" 0 env LC_ALL=de_DE.UTF-8 LANGUAGE=fr:de "$check" first <<EOF
first:1: $accepted "Disk usage", domain "tools-a", directory "WORK/locale"
menu in the locale de_DE.UTF-8:
row 1: " Disque " from first:1
EOF
expect_run "LANGUAGE put aside" 0 env LANGUAGE=fr "$check" --locale=de_DE.UTF-8 first <<EOF
first:1: $accepted "Disk usage", domain "tools-a", directory "WORK/locale"
menu in the locale de_DE.UTF-8:
row 1: " Plattenbelegung " from first:1
EOF

# Languages named, read from the catalogues themselves in C.UTF-8, where
# no German or French locale need exist: after the lines, the warnings of
# each language and its menu, sorted in the collation in force. A
# language is looked up under its own name and fallbacks only, as with
# LANGUAGE=de: the catalogue of tools-b under de_DE.utf8 is not one of
# them.
expect_run "two languages" 0 "$check" --locale=de,fr tools <<EOF
tools:1: $accepted "Disk usage", domain "tools-a", directory "WORK/locale"
tools:2: $accepted "Network", domain "tools-a", directory "WORK/locale"
tools:3: $accepted "Net", domain "tools-a", directory "WORK/locale"
tools:4: $accepted "Untranslated", domain "tools-a", directory "WORK/locale"
tools:5: $accepted "Disk usage", domain "tools-b", directory "WORK/locale"
tools:6: $accepted "Unknown", domain "tools-b", directory "WORK/locale"
tools:7: $accepted "Älter", domain "tools-c", directory "WORK/locale"
tools:8: $accepted "Zebra", domain "tools-c", directory "WORK/locale"
tools:9: $accepted "alpha", domain "tools-c", directory "WORK/locale"
tools:4: warning: "Untranslated" is not translated by WORK/locale/de/LC_MESSAGES/tools-a.mo
tools:5: warning: no catalogue WORK/locale/de/LC_MESSAGES/tools-b.mo: the names of the domain "tools-b" stay untranslated
tools:7: warning: no catalogue WORK/locale/de/LC_MESSAGES/tools-c.mo: the names of the domain "tools-c" stay untranslated
tools:3: warning: not shown: the name "Netz" is also that of tools:2, which stays
menu in the locale de:
row 1: " Disk usage " from tools:5
row 2: " Netz " from tools:2
row 3: " Plattenbelegung " from tools:1
row 4: " Unknown " from tools:6
row 5: " Untranslated " from tools:4
row 6: " Zebra " from tools:8
row 7: " alpha " from tools:9
row 8: " Älter " from tools:7
tools:2: warning: "Network" is not translated by WORK/locale/fr/LC_MESSAGES/tools-a.mo
tools:3: warning: "Net" is not translated by WORK/locale/fr/LC_MESSAGES/tools-a.mo
tools:4: warning: "Untranslated" is not translated by WORK/locale/fr/LC_MESSAGES/tools-a.mo
tools:5: warning: no catalogue WORK/locale/fr/LC_MESSAGES/tools-b.mo: the names of the domain "tools-b" stay untranslated
tools:7: warning: no catalogue WORK/locale/fr/LC_MESSAGES/tools-c.mo: the names of the domain "tools-c" stay untranslated
menu in the locale fr:
row 1: " Disk usage " from tools:5
row 2: " Disque " from tools:1
row 3: " Net " from tools:3
row 4: " Network " from tools:2
row 5: " Unknown " from tools:6
row 6: " Untranslated " from tools:4
row 7: " Zebra " from tools:8
row 8: " alpha " from tools:9
row 9: " Älter " from tools:7
EOF
# "all": every name of a directory with a catalogue of a domain checked.
menus=$("$check" --locale=all tools | grep '^menu')
[ "$menus" = $'menu in the locale de:\nmenu in the locale de_DE.utf8:\nmenu in the locale fr:' ] ||
  fail "every language: the menus are: $menus"

# The report is in one language: where quarvel-check's own texts have no
# German, the system's reasons stay English too, though the C library
# speaks German here.
if LC_ALL=de_DE.UTF-8 stat missing 2>&1 | grep -q 'nicht gefunden'; then
  expect_run "one language" 1 "$check" --locale=de_DE.UTF-8 missing <<EOF
missing: passed over: cannot be opened: No such file or directory
menu in the locale de_DE.UTF-8: empty
EOF
else
  echo "the C library has no German reasons here: the report's one language is not checked" >&2
fi
