#!/usr/bin/env bash
# Mouse reporting that a tool turns on and leaves on is turned off when the
# menu takes the screen back, on a terminal type whose description knows a
# mouse, and stays off after "Quit"; on one that knows none, setup sends
# nothing of the kind. tmux shows the pane's mouse modes.
source "$(dirname "$0")/../support/harness.sh"
harness_begin "$@"

tool=$harness_dir/bin/mouse
cat > "$tool" <<TOOL
#!/bin/sh
printf '\033[?1000h\033[?1006h'
echo "tool mouse is running"
read answer
TOOL
chmod 755 "$tool"
mkdir -p "$harness_dir/etc"
echo "$tool|Mouse tool" > "$harness_dir/etc/tools"
harness_drop_ins "$harness_dir/etc" ""

mouse_modes() { harness_pane '#{mouse_any_flag}#{mouse_sgr_flag}'; }
mouse_modes_are() { [ "$(mouse_modes)" = "$1" ]; }

# Each case: the terminal type, the mouse modes once the menu is back.
cases=(
  tmux-256color 00
  xterm         00
  vt100         11
)
for ((i = 0; i < ${#cases[@]}; i += 2)); do
  term=${cases[i]} expected=${cases[i + 1]}
  name="TERM=$term"
  harness_start env TERM="$term" "$SETUP_BINARY"
  harness_wait_for "Choose a Tool"
  harness_keys Enter
  harness_wait_for "tool mouse is running"
  harness_expect "$name: mouse modes while the tool runs" "$(mouse_modes)" 11
  harness_keys Enter
  harness_wait_until_gone "tool mouse is running"
  harness_wait_for "Choose a Tool"
  terminal_poll mouse_modes_are "$expected" ||
    harness_fail "$name: mouse modes with the menu back: $(mouse_modes), not $expected"
  harness_keys Tab Tab Enter
  harness_wait_for_exit
  harness_expect "$name: status" "$(harness_status)" 0
  harness_expect "$name: mouse modes after Quit" "$(mouse_modes)" "$expected"
done
