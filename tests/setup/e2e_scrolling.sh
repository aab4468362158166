#!/usr/bin/env bash
# On 24 lines a window holds 12 rows of tools. A longer list scrolls inside
# a listbox of 12 rows, so the buttons, the root line and the help line
# stay in view and every tool stays reachable.

source "$(dirname "$0")/../support/harness.sh"
harness_begin "$@"

root_line="Text Mode Setup Utility $(printf '%-28s' "$SETUP_VERSION") (C) 2026 Quarvel developers"
help_line="    <Tab>/<Alt-Tab> between elements  |    Use <Enter> to edit a selection"
mkdir -p "$harness_dir/etc"

visible_tools() { harness_screen | grep -c '│ *Tool [0-9][0-9] '; }

for count in 1 12 13 30; do
  : > "$harness_log"
  for ((n = 1; n <= count; n++)); do
    printf '%s|Tool %02d\n' "$(harness_tool "$n")" "$n"
  done > "$harness_dir/etc/tools"
  harness_drop_ins "$harness_dir/etc" ""
  shown=$((count < 12 ? count : 12))
  last=$(printf 'Tool %02d' "$count")

  harness_start "$SETUP_BINARY"
  harness_wait_for "Choose a Tool"
  harness_expect "$count tools: root line" "$(harness_line 1)" "$root_line"
  harness_expect "$count tools: help line" "$(harness_line 24)" "$help_line"
  harness_expect "$count tools: buttons shown" "$(harness_screen | grep -c 'Run Tool.*Quit')" 1
  harness_expect "$count tools: rows shown" "$(visible_tools)" "$shown"
  harness_expect "$count tools: first tool shown" "$(harness_screen | grep -c 'Tool 01')" 1

  # The last tool is reached with End and runs with Enter.
  harness_keys End
  harness_wait_for "$last"
  harness_expect "$count tools: rows shown at the end" "$(visible_tools)" "$shown"
  harness_keys Enter
  harness_wait_for "tool $count is running"
  harness_keys Enter
  harness_wait_for "Choose a Tool"
  harness_keys Tab Tab Enter
  harness_wait_for_exit
  harness_expect "$count tools: status" "$(harness_status)" 0
  harness_expect "$count tools: tools run" "$(cat "$harness_log")" "$count"
done
