#!/usr/bin/env bash
# The menu at 80x24: its screen, running tools by Enter, "Run Tool" and F12
# with the screen suspended, "Quit", and Esc.

source "$(dirname "$0")/../support/harness.sh"
harness_begin "$@"

etc=$harness_dir/etc
mkdir -p "$etc" "$harness_dir/usr"
{
  echo "$(harness_tool gamma)|Gamma tool"
  echo "$(harness_tool alpha)|  Alpha tool  |setup"
  echo "/bin/sleep 600|Waiting tool"
} > "$etc/tools"
echo "$(harness_tool beta)|Beta tool" > "$harness_dir/usr/more"
harness_drop_ins "$etc" "$harness_dir/usr"

harness_start env HARNESS_VISIBLE=seen-by-tools "$SETUP_BINARY" ignored --arguments
harness_wait_for "Choose a Tool"

root_line="Text Mode Setup Utility $(printf '%-28s' "$SETUP_VERSION") (C) 2026 Quarvel developers"
harness_expect "root line" "$(harness_line 1)" "$root_line"
harness_expect "help line" "$(harness_line 24)" \
  "    <Tab>/<Alt-Tab> between elements  |    Use <Enter> to edit a selection"
harness_expect "window title" "$(harness_screen | grep -c '┤ Choose a Tool ├')" 1
harness_expect "rows in order, framed" \
  "$(harness_screen | grep -o '│ *[A-Z][a-z]* tool *│' | tr -s ' ')" \
  "$(printf '│ Alpha tool │\n│ Beta tool │\n│ Gamma tool │\n│ Waiting tool │')"
buttons=$(harness_screen | grep -n 'Run Tool.*Quit' | cut -d: -f1)
last_row=$(harness_screen | grep -n 'Waiting tool' | cut -d: -f1)
harness_expect "buttons two rows below the list" "$buttons" "$((last_row + 3))"

# Enter on the second row runs its tool with the menu gone from the screen.
harness_keys Down Enter
harness_wait_for "tool beta is running"
harness_wait_until_gone "Choose a Tool"
harness_keys Enter
harness_wait_for "Choose a Tool"

# The same row is still current: "Run Tool", then F12, run the same tool.
harness_keys Tab Enter
harness_wait_for "tool beta is running"
harness_keys Enter
harness_wait_for "Choose a Tool"
harness_keys F12
harness_wait_for "tool beta is running"
harness_keys Enter
harness_wait_for "Choose a Tool"
harness_expect "tools run" "$(cat "$harness_log")" "$(printf 'beta\nbeta\nbeta')"
harness_expect "environment seen by the tool" \
  "$(grep '^HARNESS_VISIBLE=' "$harness_dir/env/beta")" "HARNESS_VISIBLE=seen-by-tools"

# An interrupt ends the running tool, never the menu. The tool shows
# nothing: the interrupt waits until its group holds the terminal, as the
# menu is gone from the screen before.
menu_pid=$(harness_pid)
harness_keys BTab Down Down Enter
harness_wait_until_gone "Choose a Tool"
harness_wait_for_tool_terminal "$menu_pid"
harness_keys C-c
harness_wait_for "Choose a Tool"
harness_expect "setup still running" "$(test -e "$harness_dir/status" && echo ended)" ""

# Up to the first row, Enter, then Tab twice to "Quit".
harness_keys Home Enter
harness_wait_for "tool alpha is running"
harness_keys Enter
harness_wait_for "Choose a Tool"
harness_keys Tab Tab Enter
harness_wait_for_exit
harness_expect "status after Quit" "$(harness_status)" 0
harness_expect_terminal_restored "Quit"
harness_wait_for "command ended"
harness_expect "menu gone after Quit" "$(harness_screen | grep -c 'Choose a Tool\|Run Tool')" 0
harness_expect "tools run" "$(cat "$harness_log")" "$(printf 'beta\nbeta\nbeta\nalpha')"

# Esc leaves as "Quit" does, wherever the focus is: the screen torn down,
# the terminal as it was, status 0, no tool run. A key that newt does not
# know comes as Esc with the rest of its sequence behind it: it leaves
# nothing, and the next key still counts. The Tab goes in the same
# send-keys as the sequence, so that tmux writes both at once and the Tab
# comes right behind it. Each step waits until the focus shows where the
# keys took it: the screen lags behind the keys.
unknown_keys=(C-Up M-x S-F5 C-End)
declare -A keys_to_focus=([list]="" ["Run Tool"]=Tab [Quit]="Tab Tab")
declare -A next_focus=([list]="Run Tool" ["Run Tool"]=Quit [Quit]=list)
in_focus() { [ "$(harness_focus)" = "$1" ]; }
for focus in list "Run Tool" Quit; do
  : > "$harness_log"
  name="Esc with the focus on $focus"
  harness_start env NEWT_COLORS_FILE=/dev/null "$SETUP_BINARY"
  harness_wait_for "Choose a Tool"
  # shellcheck disable=SC2086 # the keys are words
  harness_keys ${keys_to_focus[$focus]}
  terminal_poll in_focus "$focus" || harness_fail "$name: the focus never came there"
  for key in "${unknown_keys[@]}"; do
    harness_keys "$key" Tab
    terminal_poll in_focus "${next_focus[$focus]}" || harness_fail "$name: $key and Tab left no menu"
    harness_keys BTab
    terminal_poll in_focus "$focus" || harness_fail "$name: the focus did not come back after $key"
  done
  harness_keys Escape
  harness_wait_for_exit
  harness_expect "$name: status" "$(harness_status)" 0
  harness_expect_terminal_restored "$name"
  harness_wait_for "command ended"
  harness_expect "$name: menu gone" "$(harness_screen | grep -c 'Choose a Tool\|Run Tool')" 0
  harness_expect "$name: tools run" "$(cat "$harness_log")" ""
done
