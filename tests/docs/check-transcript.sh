#!/usr/bin/env bash
# Runs the examples of quarvel-check(1) as printed. The commands for a
# package build run in the build tree of a correct package, in the test
# locales of QUARVEL_TEST_LOCALES: each reports on its files and ends with
# the status 0. The transcript runs in a private mount
# namespace whose drop-in directories hold the files that the transcript
# reports on, and where /usr/sbin/mytool is a program, each command after
# "$ " runs in one shell, and what they print must be the transcript's
# other lines. The files of /etc/quarvel.d are made in the order that its
# tmpfs lists last first, so that they come in the transcript's order.
#   check-transcript.sh PAGE QUARVEL-CHECK
set -u
source "$(dirname "$0")/../support/testlib.sh"
source "$(dirname "$0")/../../scripts/private_mounts.sh"
page=$1 check=$2
need_test_locale de_DE
private_mounts_enter "$@"
umask 022
work=$private_mounts_scratch

# The transcript: the indented lines from "$ quarvel-check" to the end of
# the display.
mandoc -T ascii "$page" | col -bx |
  awk '/^ *\$ quarvel-check/ { depth = index($0, "$"); found = 1 }
       found && (length($0) < depth || substr($0, 1, depth - 1) ~ /[^ ]/) { exit }
       found { print substr($0, depth) }' > "$work/transcript"
[ -s "$work/transcript" ] || fail_now "the page shows no transcript of quarvel-check"

mkdir -p "$work/etc" "$work/usr" "$work/sbin" "$work/bin"
printf '/usr/sbin/mytool --graphical|Network settings|mytool\n' > "$work/etc/local"
cp "$work/etc/local" "$work/etc/local~"
printf '# Tools of the mytool package.\n%s\n%s\n' \
  '/usr/sbin/mytool --text|Network settings|mytool' \
  ' /usr/sbin/mytool-users|User accounts|mytool' > "$work/usr/mytool"
printf '#!/bin/sh\n' > "$work/sbin/mytool"
chmod 755 "$work/sbin/mytool"
ln -s "$(realpath "$check")" "$work/bin/quarvel-check"
private_mounts_show /etc/quarvel.d "$work/etc"
private_mounts_show /usr/share/quarvel/quarvel.d "$work/usr"
private_mounts_link /usr/sbin/mytool "$work/sbin/mytool"

# The build tree of a correct package: its file, its programs and its
# catalogues for German and French staged in debian/mytool, as dh_install
# leaves them. Each command for it must find nothing to complain about.
staged=$work/build/debian/mytool
mkdir -p "$staged/usr/share/quarvel/quarvel.d" "$staged/usr/sbin"
printf '# Tools of the mytool package.\n%s\n%s\n' \
  '/usr/sbin/mytool --text|Network settings|mytool' \
  '/usr/sbin/mytool-users|User accounts|mytool' > "$work/build/debian/mytool.quarvel"
cp "$work/build/debian/mytool.quarvel" "$staged/usr/share/quarvel/quarvel.d/mytool"
for program in mytool mytool-users; do
  printf '#!/bin/sh\n' > "$staged/usr/sbin/$program" && chmod 755 "$staged/usr/sbin/$program"
done
for language in de fr; do
  mkdir -p "$staged/usr/share/locale/$language/LC_MESSAGES"
  printf 'msgid ""\nmsgstr "Content-Type: text/plain; charset=UTF-8\\n"\n\n%s\n%s\n\n%s\n%s\n' \
    'msgid "Network settings"' "msgstr \"Network settings ($language)\"" \
    'msgid "User accounts"' "msgstr \"User accounts ($language)\"" |
    msgfmt -o "$staged/usr/share/locale/$language/LC_MESSAGES/mytool.mo" - || fail_now "msgfmt $language"
done
mandoc -T ascii "$page" | col -bx | sed -n 's/^ *\(quarvel-check .*debian\/.*\)$/\1/p' > "$work/build-commands"
[ "$(wc -l < "$work/build-commands")" -ge 1 ] || fail_now "the page shows no check of a build tree"
while IFS= read -r command; do
  (cd "$work/build" && LOCPATH=${QUARVEL_TEST_LOCALES:-} PATH=$work/bin:$PATH bash -c "$command") \
    > "$work/out" 2>&1
  result=$?
  if [ "$result" -ne 0 ] || ! grep -q '^debian/.*mytool' "$work/out"; then
    fail "status $result and this report from: $command"
    cat "$work/out" >&2
  fi
done < "$work/build-commands"

sed -n 's/^\$ //p' "$work/transcript" > "$work/commands"
grep -v '^\$ ' "$work/transcript" > "$work/expected"
(cd "$work" && PATH=$work/bin:$PATH bash "$work/commands") > "$work/actual" 2>&1
if ! diff -u --label "$(basename "$page")" --label "run" "$work/expected" "$work/actual"; then
  fail "the transcript does not hold as printed"
fi
