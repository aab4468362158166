#!/usr/bin/env bash
# The example descriptions work where they are installed: the build is
# installed into a DESTDIR as a package build does, its data put in place
# under /usr/share/quarvel/examples, and the example files copied into
# /etc/quarvel.d as an administrator would, owned by root with mode 0644.
# setup then lists every example tool, runs one, and shows the example in
# their own message domain translated in German.
#   e2e_examples.sh BUILD_DIR
source "$(dirname "$0")/../support/harness.sh"
build_dir=$1
harness_need_locale de_DE
harness_begin "$@"

root=$harness_dir/root
DESTDIR=$root cmake --install "$build_dir" --prefix /usr >/dev/null ||
  harness_fail "cmake --install into $root failed"
examples=$root/usr/share/doc/quarvel-setup/examples/quarvel.d
data=$root/usr/share/quarvel/examples
etc=$harness_dir/etc
mkdir -p "$etc"
for file in "$examples"/*; do
  install -o root -g root -m 0644 "$file" "$etc/"
done
harness_drop_ins "$etc" ""
private_mounts_show /usr/share/quarvel/examples "$data"
setup=$root/usr/sbin/setup

# Each tool that the files describe, by their rules, as its name (the
# second non-empty field, or else the command) and its message domain
# (the third, or else setup), separated by a tab.
described_tools() {
  sed 's/[#\r].*//' "$etc"/* | awk -F'[|]+' '
    { n = 0
      for (i = 1; i <= NF; i++) if ($i != "") field[++n] = $i
      if (n) print (n >= 2 ? field[2] : field[1]) "\t" (n >= 3 ? field[3] : "setup") }'
}
mapfile -t names < <(described_tools | cut -f1)
[ "${#names[@]}" -ge 2 ] || harness_fail "the installed examples describe ${#names[@]} tools"
[ "$(described_tools | cut -f2 | sort -u)" = quarvel-examples ] ||
  harness_fail "not every example names the domain quarvel-examples"

# The text of each row of the window, without the frame and the blanks.
rows() {
  harness_screen | sed -n 's/^ *│ *\(.*[^ ]\) *│ *$/\1/p'
}
listed() { rows | grep -cxF -- "$1"; }

# A line on the terminal before the menu, which the tools leave there.
# The inner sh expands "$1" itself.
# shellcheck disable=SC2016
harness_start sh -c 'echo "a line before the menu"; exec "$1"' sh "$setup"
harness_wait_for "Choose a Tool"
for name in "${names[@]}"; do
  harness_expect "listed: $name" "$(listed "$name")" 1
done

# The first row, "Busiest processes", is a view of the installed show, on
# the alternate screen; the last, the shell, opens on the terminal as it
# was before the menu, without the view.
harness_keys Home Enter
harness_wait_for "Press Enter to return to the menu"
harness_keys Enter
harness_wait_for "Choose a Tool"
harness_keys End Enter
harness_wait_until_gone "Choose a Tool"
harness_wait_for "a line before the menu"
harness_expect "the view under the shell" "$(harness_screen | grep -c 'Press Enter to return')" 0
harness_keys exit Enter
harness_wait_for "Choose a Tool"
harness_keys Tab Tab Enter
harness_wait_for_exit
harness_expect "status after Quit" "$(harness_status)" 0
harness_expect "the line before the menu, after it" "$(harness_screen | grep -c 'a line before the menu')" 1

# In German, every name comes from the installed catalogue of the domain.
declare -A german
for name in "${names[@]}"; do
  german[$name]=$(env -i LOCPATH="$QUARVEL_TEST_LOCALES" LANG=de_DE.UTF-8 \
    TEXTDOMAINDIR=/usr/share/quarvel/examples/locale gettext -d quarvel-examples -- "$name")
  [ "${german[$name]}" != "$name" ] ||
    harness_fail "the installed catalogue does not translate \"$name\""
done
harness_start env LOCPATH="$QUARVEL_TEST_LOCALES" LANG=de_DE.UTF-8 "$setup"
harness_wait_for "${german[${names[0]}]}"
for name in "${names[@]}"; do
  harness_expect "listed in German: ${german[$name]}" "$(listed "${german[$name]}")" 1
  harness_expect "English name in German: $name" "$(listed "$name")" 0
done
