#!/usr/bin/env bash
# Faster movement through the list. A printable character typed in the
# list moves to the next row after the current one, going round, whose
# name begins with it, upper or lower case alike, for any character of the
# locale (translated names begin with letters such as "Ä" or "ध"); nothing
# happens where no name does, or where the focus is on a button. PgDn and
# PgUp move by the same number of rows, so that one undoes the other.
# Ctrl-L draws the screen again.
source "$(dirname "$0")/../support/harness.sh"
locales=${QUARVEL_TEST_LOCALES:-}
harness_need_locale de_DE
harness_begin "$@"

# Two names come from a catalogue of the tools' own domain, in German.
mkdir -p "$harness_dir/etc" "$harness_dir/locale/de/LC_MESSAGES"
msgfmt -o "$harness_dir/locale/de/LC_MESSAGES/movement.mo" - <<PO || harness_fail "msgfmt failed"
msgid ""
msgstr "Content-Type: text/plain; charset=UTF-8\n"

msgid "Anger tool"
msgstr "Ärger-Werkzeug"

msgid "Bow tool"
msgstr "धनुष"
PO
{
  for name in "Alpha tool" "apple tool" "Beta tool" "Zulu tool"; do
    echo "$(harness_tool "${name%% *}")|$name"
  done
  echo "$(harness_tool anger)|Anger tool|movement|$harness_dir/locale"
  echo "$(harness_tool bow)|Bow tool|movement|$harness_dir/locale"
} > "$harness_dir/etc/tools"
harness_drop_ins "$harness_dir/etc" ""

current_row() { harness_current_row | sed 's/ *$//'; }
is_current() { [ "$(current_row)" = "$1" ]; }
in_focus() { [ "$(harness_focus)" = "$1" ]; }

harness_start env -u LC_ALL -u LANGUAGE LOCPATH="$locales" LANG=de_DE.UTF-8 \
  NEWT_COLORS_FILE=/dev/null "$SETUP_BINARY"
harness_wait_for "Ärger-Werkzeug"
harness_keys Home
terminal_poll is_current "Alpha tool" || harness_fail "Home did not reach the first row"

# Each case: the key typed, the row then current. The keys are typed in
# turn, each from where the one before left the list.
cases=(
  b "Beta tool"
  a "Alpha tool"
  a "apple tool"
  A "Alpha tool"
  Z "Zulu tool"
  z "Zulu tool"
  q "Zulu tool"
  7 "Zulu tool"
  ä "Ärger-Werkzeug"
  Ä "Ärger-Werkzeug"
  ध "धनुष"
  B "Beta tool"
)
for ((i = 0; i < ${#cases[@]}; i += 2)); do
  key=${cases[i]} row=${cases[i + 1]}
  harness_keys -l "$key"
  # A key that moves nothing shows no change to wait for: keys are read in
  # turn, so once Tab has moved the focus, the key has been read.
  harness_keys Tab
  terminal_poll in_focus "Run Tool" || harness_fail "Tab after \"$key\" did not take"
  harness_keys BTab
  terminal_poll in_focus list || harness_fail "BTab after \"$key\" did not take"
  is_current "$row" ||
    harness_fail "\"$key\" made \"$(current_row)\" current, not \"$row\""
done

# With the focus on a button, a letter moves nothing.
harness_keys Tab
harness_keys -l z
harness_keys BTab
terminal_poll in_focus list || harness_fail "the focus did not come back to the list"
harness_expect "current row after a letter on a button" "$(current_row)" "Beta tool"

# The row that a character made current is the one whose tool runs.
harness_keys -l ä
terminal_poll is_current "Ärger-Werkzeug" || harness_fail "\"ä\" did not move to its row"
harness_keys Enter
harness_wait_for "tool anger is running"
harness_keys Enter
harness_wait_for "Choose a Tool"
harness_keys Tab Tab Enter
harness_wait_for_exit
harness_expect "status" "$(harness_status)" 0
harness_expect "tools run" "$(cat "$harness_log")" anger

# PgDn then PgUp comes back to the same row, from the top, the middle and
# near the end of a list of 30 rows of which 12 are shown at 80x24; a page
# down from the last page stops at the last row.
for ((n = 1; n <= 30; n++)); do
  printf '%s|Tool %02d\n' "$(harness_tool "$n")" "$n"
done > "$harness_dir/etc/tools"
harness_drop_ins "$harness_dir/etc" ""
harness_start env NEWT_COLORS_FILE=/dev/null "$SETUP_BINARY"
harness_wait_for "Choose a Tool"
# Each case: the row to start from, the row after PgDn.
cases=(
  1  13
  6  18
  14 26
  18 30
)
for ((i = 0; i < ${#cases[@]}; i += 2)); do
  from=$(printf 'Tool %02d' "${cases[i]}") down=$(printf 'Tool %02d' "${cases[i + 1]}")
  harness_keys Home
  for ((n = 1; n < cases[i]; n++)); do harness_keys Down; done
  terminal_poll is_current "$from" || harness_fail "the arrows did not reach $from"
  harness_keys NPage
  terminal_poll is_current "$down" ||
    harness_fail "PgDn from $from made \"$(current_row)\" current, not $down"
  harness_keys PPage
  terminal_poll is_current "$from" ||
    harness_fail "PgUp after PgDn from $from made \"$(current_row)\" current"
done
harness_keys End NPage
terminal_poll is_current "Tool 30" || harness_fail "PgDn on the last row left it"

# Ctrl-L draws the whole screen again, over whatever else was written on it.
printf '\033[2J\033[5;5Hgarbage' > "$(harness_terminal)"
harness_wait_until_gone "Choose a Tool"
harness_keys C-l
harness_wait_for "Choose a Tool"
harness_wait_until_gone "garbage"
terminal_poll is_current "Tool 30" || harness_fail "Ctrl-L moved the list"
harness_keys Tab Tab Enter
harness_wait_for_exit
harness_expect "status after paging" "$(harness_status)" 0
