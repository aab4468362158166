#!/usr/bin/env bash
# Runs the EXAMPLES of setup(8) as printed, one after the other, on the
# build installed into a DESTDIR and shown where a package puts it, with
# /etc/quarvel.d empty at first. A command that starts setup runs in a
# terminal: the menu must list the example tools (in German where the
# command asks for German), and Quit must end it with status 0. Any other
# command must end with status 0.
#   setup-examples.sh BUILD_DIR PAGE
source "$(dirname "$0")/../support/harness.sh"
build_dir=$1 page=$2
harness_need_locale de_DE
harness_begin "$@"

root=$harness_dir/root
DESTDIR=$root cmake --install "$build_dir" --prefix /usr >/dev/null ||
  harness_fail "cmake --install into $root failed"
mkdir -p "$harness_dir/etc"
harness_drop_ins "$harness_dir/etc" ""
# The first may lay an overlay over /usr/share, which would hide a mount
# made below it before.
for dir in /usr/share/quarvel/examples /usr/share/doc/quarvel-setup \
  /usr/share/locale/de/LC_MESSAGES; do
  private_mounts_show "$dir" "$root$dir"
done
export PATH=$root/usr/sbin:$root/usr/bin:$PATH

# The commands of the section's displays, a line ended by a backslash
# joined to the next.
mandoc -T ascii "$page" | col -bx |
  awk '/^EXAMPLES/ { inside = 1; next } /^[A-Z]/ { inside = 0 }
       inside && /^           /' |
  sed -e :join -e '/\\$/N; s/\\\n */ /; t join' -e 's/^ *//' > "$harness_dir/commands"
[ "$(wc -l < "$harness_dir/commands")" -ge 3 ] ||
  harness_fail "setup(8) shows $(wc -l < "$harness_dir/commands") example commands"

# The row texts of the window, without its frame and blanks.
rows() { harness_screen | sed -n 's/^ *│ *\(.*[^ ]\) *│ *$/\1/p'; }
name_in() { # LANG NAME
  env -i LOCPATH="$QUARVEL_TEST_LOCALES" LANG="$1" \
    TEXTDOMAINDIR=/usr/share/quarvel/examples/locale gettext -d quarvel-examples -- "$2"
}

while IFS= read -r command; do
  if ! [[ $command =~ (^|[ \;=])setup($|[ \;]) ]]; then
    bash -c "$command" > "$harness_dir/out" 2>&1
    status=$?
    [ "$status" -eq 0 ] || { cat "$harness_dir/out" >&2; harness_fail "status $status from: $command"; }
    continue
  fi
  lang=C
  [[ $command == *LANG=de_DE.UTF-8* ]] && lang=de_DE.UTF-8
  harness_start env -u LC_ALL -u LANGUAGE LOCPATH="$QUARVEL_TEST_LOCALES" bash -c "$command"
  harness_wait_for "$(name_in "$lang" "Disk usage")"
  harness_expect "$command: the example tools" "$(rows | grep -cxF -f <(
    for name in "Disk usage" "Memory" "Busiest processes"; do
      printf '%s\n' "$(name_in "$lang" "$name")"
    done))" 3
  harness_keys Tab Tab Enter
  harness_wait_for_exit
  harness_expect "$command: status" "$(harness_status)" 0
  if [[ $command == *'echo "status $?"'* ]]; then
    harness_wait_for "status 0"
    stop_example=$command
  fi
done < "$harness_dir/commands"

# The status line, typed into an interactive shell, after Ctrl-Z: the page
# says that the shell goes on with the status 148 while setup is only
# stopped, and that fg brings the menu back, which Quit then ends.
if [ -n "${stop_example:-}" ]; then
  harness_start env -u LC_ALL -u LANGUAGE bash --norc --noprofile -i
  harness_keys "$stop_example" Enter
  harness_wait_for "Choose a Tool"
  harness_keys C-z
  harness_wait_for "status 148"
  harness_keys fg Enter
  harness_wait_for "Choose a Tool"
  harness_keys Tab Tab Enter
  harness_wait_until_gone "Choose a Tool"
  harness_keys exit Enter
  harness_wait_for_exit
else
  harness_fail "setup(8) shows no command that prints setup's status"
fi
