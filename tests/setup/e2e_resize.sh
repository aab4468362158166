#!/usr/bin/env bash
# The menu follows the terminal's size, whether it changes while the menu
# waits or while a tool runs: the window centred again between the root
# line at the top left and the help line on the last row, the list cut to
# the rows and columns that fit and scrolling when it must, with the same
# row current and the same element in focus; a short screen keeps the
# window between the root line and the help line, a screen too small for
# the window ends nothing, and no change of size is lost, not even in a
# storm of them while setup starts.
source "$(dirname "$0")/../support/harness.sh"
harness_begin "$@"

root_line="Text Mode Setup Utility $(printf '%-28s' "$SETUP_VERSION") (C) 2026 Quarvel developers"
help_line="    <Tab>/<Alt-Tab> between elements  |    Use <Enter> to edit a selection"
mkdir -p "$harness_dir/etc"

# Each case: its name; the number of tools and how many x follow each
# name; the size the terminal takes; "waiting" for a change while the menu
# waits, "tool" for one while the current row's tool runs; the keys typed
# at 80x24 (for "tool", before the Enter that runs it); the row then
# current and the element in focus.
cases=(
  grown              3  0  100x30 waiting "Down"      "Tool 02" list
  shrunk             30 0  60x16  waiting "Down Down" "Tool 03" list
  narrowed           3  60 50x24  waiting "Down Tab"  "Tool 02" "Run Tool"
  "focus on Quit"    3  0  90x20  waiting "Tab Tab"   "Tool 01" Quit
  "grown in a tool"  3  0  100x30 tool    "Down"      "Tool 02" list
  "shrunk in a tool" 30 0  60x16  tool    "End"       "Tool 30" list
  "narrowed in a tool" 3 60 50x24 tool    "Down Tab"  "Tool 02" "Run Tool"
)

trim() { sed 's/ *$//'; }
# The start of a line that a screen W columns wide shows.
shown_in() { printf '%s\n' "${2:0:$1}" | trim; }
# A help line cut to the width leaves the bottom right corner free.
help_shown_in() {
  if [ "${#help_line}" -le "$1" ]; then shown_in "$1" "$help_line"; else shown_in "$(($1 - 1))" "$help_line"; fi
}

visible_tools() { harness_screen | grep -c '│ *Tool [0-9][0-9]'; }
current_tool() { harness_current_row | cut -c1-7; }
is_current() { [ "$(current_tool)" = "$1" ]; }
is_current_in_focus() { [ "$(current_tool)/$(harness_focus)" = "$1/$2" ]; }
help_line_on() { [ "$(harness_line "$1" | trim)" = "$(help_shown_in "$2")" ]; }

# Waits for the menu to be drawn at W x H, then checks where everything is.
check_screen() {
  local name=$1 width=$2 height=$3 tools=$4
  terminal_poll help_line_on "$height" "$width" || harness_fail "$name: no help line on row $height"
  harness_expect "$name: root line at the top left" "$(harness_line 1)" \
    "$(shown_in "$width" "$root_line")"
  harness_read_window
  if [ -z "$top" ] || [ -z "$bottom" ]; then harness_fail "$name: no whole window on the screen"; fi
  # newt centres the window and puts its shadow one column to the right
  # and one row below.
  local right_margin=$((width - 1 - right)) bottom_margin=$((height - bottom))
  harness_expect "$name: window centred across" \
    "$(((right_margin - left) * (right_margin - left - 1)))" 0
  harness_expect "$name: window centred down" \
    "$(((bottom_margin - top + 1) * (bottom_margin - top)))" 0
  harness_expect "$name: window and shadow between the top and the help line" \
    "$((left >= 0 && right + 1 < width && top > 1 && bottom + 1 < height))" 1
  harness_expect "$name: buttons shown" "$(harness_screen | grep -c 'Run Tool.*Quit')" 1
  local fit=$((height - 12 < 1 ? 1 : height - 12))
  harness_expect "$name: rows shown" "$(visible_tools)" "$((tools < fit ? tools : fit))"
}

for ((i = 0; i < ${#cases[@]}; i += 8)); do
  name=${cases[i]} tools=${cases[i + 1]} tail=${cases[i + 2]} size=${cases[i + 3]}
  when=${cases[i + 4]} keys=${cases[i + 5]} row=${cases[i + 6]} focus=${cases[i + 7]}
  width=${size%x*} height=${size#*x}
  padding=$(printf "%${tail}s" '' | tr ' ' x)
  : > "$harness_log"
  for ((n = 1; n <= tools; n++)); do
    printf '%s|Tool %02d %s\n' "$(harness_tool "$n")" "$n" "$padding"
  done > "$harness_dir/etc/tools"
  harness_drop_ins "$harness_dir/etc" ""

  harness_start env NEWT_COLORS_FILE=/dev/null "$SETUP_BINARY"
  harness_wait_for "Choose a Tool"
  check_screen "$name, before" 80 24 "$tools"
  # shellcheck disable=SC2086 # the keys are words
  harness_keys $keys
  terminal_poll is_current_in_focus "$row" "$focus" ||
    harness_fail "$name: the keys did not make \"$row\" current with $focus in focus"
  ran=${row#Tool }
  ran=${ran#0}

  if [ "$when" = tool ]; then
    harness_keys Enter
    harness_wait_for "tool $ran is running"
    harness_resize "$width" "$height"
    harness_keys Enter
  else
    harness_resize "$width" "$height"
  fi
  check_screen "$name" "$width" "$height" "$tools"
  harness_expect "$name: current row" "$(current_tool)" "$row"
  harness_expect "$name: focus" "$(harness_focus)" "$focus"

  # The tool of the current row still runs, and the menu comes back at
  # the new size.
  harness_keys F12
  harness_wait_for "tool $ran is running"
  harness_keys Enter
  check_screen "$name, after F12" "$width" "$height" "$tools"

  # Every tool is still reachable: the first with Home, the last with End.
  case $focus in
    list) harness_keys Home ;;
    Quit) harness_keys Tab Home ;;
    *) harness_keys BTab Home ;;
  esac
  terminal_poll is_current "Tool 01" ||
    harness_fail "$name: Home did not reach the first tool"
  harness_keys End
  last=$(printf 'Tool %02d' "$tools")
  terminal_poll is_current "$last" ||
    harness_fail "$name: End did not reach the last tool"
  harness_keys Enter
  harness_wait_for "tool $tools is running"
  harness_keys Enter
  harness_wait_for "Choose a Tool"
  harness_keys Tab Tab Enter
  harness_wait_for_exit
  harness_expect "$name: status" "$(harness_status)" 0
  expected=$ran
  [ "$when" = tool ] && expected=$(printf '%s\n' "$ran" "$ran")
  harness_expect "$name: tools run" "$(cat "$harness_log")" "$(printf '%s\n' "$expected" "$tools")"
done

# A screen too small for the window, down to a single cell, is no end:
# the menu goes on and fits again once the screen is large enough, with
# the same row current and the same element in focus.
for ((n = 1; n <= 30; n++)); do
  printf '%s|Tool %02d\n' "$(harness_tool "$n")" "$n"
done > "$harness_dir/etc/tools"
harness_drop_ins "$harness_dir/etc" ""
: > "$harness_log"
harness_start env NEWT_COLORS_FILE=/dev/null "$SETUP_BINARY"
harness_wait_for "Choose a Tool"
harness_keys Down Down Tab
terminal_poll is_current_in_focus "Tool 03" "Run Tool" || harness_fail "tiny: the keys did not take"
for size in 1x1 2x1 1x2 10x5 13x13 30x10 80x24; do
  harness_resize "${size%x*}" "${size#*x}"
done
check_screen "back from tiny sizes" 80 24 30
harness_expect "back from tiny sizes: current row" "$(current_tool)" "Tool 03"
harness_expect "back from tiny sizes: focus" "$(harness_focus)" "Run Tool"
harness_keys Tab Enter
harness_wait_for_exit
harness_expect "back from tiny sizes: status" "$(harness_status)" 0
harness_expect "back from tiny sizes: tools run" "$(cat "$harness_log")" ""

# Short screens: the window stays between the root line and the help line
# and covers neither, with its title, rows of the list and both buttons; it
# gives up its empty rows before rows of the list, so a taller screen never
# shows fewer; the list still moves; the whole layout comes back at 80x24.
# Each case: the size, whether it comes while the menu waits or before it
# starts, the rows of the list shown, what the buttons show.
cases=(
  80x12 waiting 3 'Run Tool.*Quit'
  80x13 waiting 3 'Run Tool.*Quit'
  60x10 waiting 3 'Run Tool.*Quit'
  20x12 waiting 3 'Ru.*Qu'
  40x10 start   3 'Run Tool.*Quit'
  80x8  start   2 'Run Tool.*Quit'
)
for ((i = 0; i < ${#cases[@]}; i += 4)); do
  size=${cases[i]} when=${cases[i + 1]} rows=${cases[i + 2]} buttons=${cases[i + 3]}
  width=${size%x*} height=${size#*x}
  name="short screen $size, $when"
  if [ "$when" = start ]; then
    harness_start --hold env NEWT_COLORS_FILE=/dev/null "$SETUP_BINARY"
    harness_resize "$width" "$height"
    harness_release
  else
    harness_start env NEWT_COLORS_FILE=/dev/null "$SETUP_BINARY"
    harness_wait_for "Choose a Tool"
    harness_resize "$width" "$height"
  fi
  terminal_poll help_line_on "$height" "$width" || harness_fail "$name: no help line on row $height"
  harness_expect "$name: root line" "$(harness_line 1)" "$(shown_in "$width" "$root_line")"
  harness_read_window
  harness_expect "$name: title" "$title" "Choose a Tool"
  harness_expect "$name: window and shadow between the root line and the help line" \
    "$((top > 1 && bottom + 1 < height && right + 1 < width))" 1
  harness_expect "$name: rows of the list" "$(visible_tools)" "$rows"
  harness_expect "$name: buttons shown" "$(harness_screen | grep -c "$buttons")" 1
  harness_keys Down
  terminal_poll is_current "Tool 02" || harness_fail "$name: Down did not move the list"
  harness_resize 80 24
  check_screen "$name, grown" 80 24 30
  harness_expect "$name, grown: current row" "$(current_tool)" "Tool 02"
  harness_keys Tab Tab Enter
  harness_wait_for_exit
  harness_expect "$name: status" "$(harness_status)" 0
done

# A storm of resizes while setup starts: each run ends laid out for the
# terminal's final size.
for run in 1 2 3 4 5 6 7 8; do
  name="resizes at start-up, run $run"
  harness_start --hold env NEWT_COLORS_FILE=/dev/null "$SETUP_BINARY"
  harness_release
  for ((k = 0; k < 60; k++)); do
    "${terminal_tmux[@]}" resize-window -t terminal -x $((40 + k % 7 * 9)) -y $((11 + k % 5 * 3))
  done
  harness_resize 100 30
  check_screen "$name" 100 30 30
  harness_keys Tab Tab Enter
  harness_wait_for_exit
  harness_expect "$name: status" "$(harness_status)" 0
done
