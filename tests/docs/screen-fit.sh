#!/usr/bin/env bash
# Looked up in one language's compiled catalogue, as setup looks them up, the
# texts of setup fit its 80x24 screen: the root line, filled with the version,
# within 80 columns and within the 80 bytes that setup keeps of it; the help
# line within 80 columns; the two buttons side by side and the window titles
# within their windows; and no line of any text wider than the screen.
#   screen-fit.sh LOCALE-DIR LL setup.pot VERSION
set -u
source "$(dirname "$0")/../support/testlib.sh"
locale_dir=$1 lang=$2 pot=$3 version=$4
fail_context=$lang

root_line='Text Mode Setup Utility %-28s (C) 2026 Quarvel developers'
help_line='    <Tab>/<Alt-Tab> between elements  |    Use <Enter> to edit a selection'
run_button='Run Tool'
quit_button='Quit'
window_title='Choose a Tool'

translate() { # MSGID [CONTEXT]
  env -i LC_ALL=C.UTF-8 LANGUAGE="$lang" TEXTDOMAINDIR="$locale_dir" \
    gettext -d setup ${2:+--context="$2"} -- "$1"
}
columns() { printf '%s\n' "$1" | LC_ALL=C.UTF-8 wc -L; }
bytes() { printf '%s' "$1" | wc -c; }

[ -f "$locale_dir/$lang/LC_MESSAGES/setup.mo" ] ||
  fail_now "no catalogue $locale_dir/$lang/LC_MESSAGES/setup.mo"

# The template's header names no character set yet; its texts are UTF-8.
# The inner sh expands $MSGEXEC_MSGID, set by msgexec for each message.
# shellcheck disable=SC2016
mapfile -d '' msgids < <(sed 's/charset=CHARSET/charset=UTF-8/' "$pot" |
  msgexec -i - sh -c 'printf "%s\0" "$MSGEXEC_MSGID"')
declare -A text
translated=0
for msgid in "${msgids[@]}"; do
  [ -n "$msgid" ] || continue
  text[$msgid]=$(translate "$msgid")
  [ "${text[$msgid]}" = "$msgid" ] || translated=$((translated + 1))
  while IFS= read -r line; do
    [ "$(columns "$line")" -le 80 ] || fail "wider than the screen: $line"
  done <<<"${text[$msgid]}"
done
[ "$translated" -gt 0 ] || fail "the catalogue translates nothing"

for msgid in "$root_line" "$help_line" "$run_button" "$quit_button" "$window_title"; do
  [ -n "${text[$msgid]+set}" ] || fail "not in the template: $msgid"
done
[ "$failures" -eq 0 ] || exit 1

# The translation is the format, as in setup.
# shellcheck disable=SC2059
root=$(printf "${text[$root_line]}" "$version")
[ "$(bytes "$root")" -le 80 ] || fail "root line over 80 bytes, setup cuts it: $root"
[ "$(columns "$root")" -le 80 ] || fail "root line over 80 columns: $root"
[ "$(columns "${text[$help_line]}")" -le 80 ] || fail "help line over 80 columns"

# A button is its label and 5 columns of frame, the two stand one column
# apart; the window's frame and shadow take 3 more.
run=$(columns "${text[$run_button]}") quit=$(columns "${text[$quit_button]}")
[ $((run + 5 + 1 + quit + 5 + 3)) -le 80 ] || fail "buttons too wide: ${text[$run_button]} ${text[$quit_button]}"
[ $(($(columns "${text[$window_title]}") + 4)) -le 80 ] || fail "window title too wide"
# The window that says why a tool could not be started has a title of its
# own, looked up in a context.
failure_title=$(translate "$run_button" "window title")
[ $(($(columns "$failure_title") + 4)) -le 80 ] || fail "failure window title too wide"
