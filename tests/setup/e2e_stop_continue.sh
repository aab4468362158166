#!/usr/bin/env bash
# Stop and continue. Stopped while the menu waits, by a stop signal sent
# to it or by Ctrl-Z typed at the menu, setup first gives the terminal
# back (the modes it found, the cursor shown, the alternate screen left);
# brought back to the foreground, it takes the terminal again and draws
# the menu anew at the size the terminal has then, with the same row
# current and the same element in focus, and its keys work; continued in
# the background, it leaves the terminal alone. Ctrl-Z typed during a tool,
# or a stop signal sent to setup then, stops the whole job, and the tool
# goes on after it with the terminal, also after a SIGSTOP that setup
# cannot see coming. A stop signal ignored at start stays ignored.
source "$(dirname "$0")/../support/harness.sh"
harness_begin "$@"

mkdir -p "$harness_dir/etc"
for n in 1 2 3; do
  printf '%s|Tool %s\n' "$(harness_tool "$n")" "$n"
done > "$harness_dir/etc/tools"
harness_drop_ins "$harness_dir/etc" ""

current_tool() { harness_current_row | cut -c1-6; }
is_current_in_focus() { [ "$(current_tool)/$(harness_focus)" = "$1/$2" ]; }
in_menu_screen() { terminal_shows "Choose a Tool" && [ "$(harness_pane '#{alternate_on}')" = 1 ]; }
help_line_last() { harness_line "$1" | grep -q '<Tab>/<Alt-Tab>'; }
process_state() { ps -o stat= -p "$1" | cut -c1; }
is_stopped() { [ "$(process_state "$1")" = T ]; }
is_going() { [ "$(process_state "$1")" != T ]; }
# The terminal's modes, as the menu sets them: no canonical input, no echo.
raw_modes() { stty -F "$(harness_terminal)" -a | grep -o -- '-\?icanon\|-\?echo\b' | sort | tr '\n' ' '; }

# The terminal's server may leave the stop signals of background jobs
# ignored, and setup would keep them so.
default_stops=("--default-signal=TSTP,TTIN,TTOU")

# Each case: how setup is stopped (a signal, or C-z typed), the keys typed
# before, the size the terminal takes while setup is stopped ("-" for
# none), the row then current and the element in focus.
cases=(
  TSTP "Down"      -      "Tool 2" list
  TTIN "Tab"       -      "Tool 1" "Run Tool"
  TTOU "Down Down" 60x20  "Tool 3" list
  C-z  "Down"      -      "Tool 2" list
  C-z  "Down Tab"  100x30 "Tool 2" "Run Tool"
)
for ((i = 0; i < ${#cases[@]}; i += 5)); do
  how=${cases[i]} keys=${cases[i + 1]} size=${cases[i + 2]} row=${cases[i + 3]} focus=${cases[i + 4]}
  name="$how with $row and $focus${size#-}"
  : > "$harness_log"
  harness_start --job-control env "${default_stops[@]}" NEWT_COLORS_FILE=/dev/null "$SETUP_BINARY"
  harness_wait_for "Choose a Tool"
  pid=$(harness_pid)
  # shellcheck disable=SC2086 # the keys are words
  harness_keys $keys
  terminal_poll is_current_in_focus "$row" "$focus" || harness_fail "$name: the keys did not take"

  if [ "$how" = C-z ]; then harness_keys C-z; else kill -s "$how" "$pid"; fi
  harness_wait_for_stop
  harness_expect "$name: modes while stopped" \
    "$(cat "$harness_dir/stty.stopped")" "$(cat "$harness_dir/stty.before")"
  harness_wait_for "command stopped"
  harness_expect "$name: setup stopped" "$(process_state "$pid")" T
  harness_expect "$name: cursor shown while stopped" "$(harness_pane '#{cursor_flag}')" 1
  harness_expect "$name: alternate screen left while stopped" "$(harness_pane '#{alternate_on}')" 0
  width=80 height=24
  if [ "$size" != - ]; then
    width=${size%x*} height=${size#*x}
    harness_resize "$width" "$height"
  fi

  harness_continue
  terminal_poll in_menu_screen || harness_fail "$name: the menu did not come back"
  terminal_poll help_line_last "$height" || harness_fail "$name: the menu is not drawn for ${width}x$height"
  harness_expect "$name: modes after continuing" "$(raw_modes)" "-echo -icanon "
  harness_expect "$name: current row after continuing" "$(current_tool)" "$row"
  harness_expect "$name: focus after continuing" "$(harness_focus)" "$focus"
  harness_expect "$name: cursor hidden after continuing" "$(harness_pane '#{cursor_flag}')" 0
  # The keys work: Enter runs the current row's tool, then Quit.
  harness_keys Enter
  harness_wait_for "tool ${row#Tool } is running"
  harness_keys Enter
  harness_wait_for "Choose a Tool"
  if [ "$focus" = list ]; then harness_keys Tab Tab Enter; else harness_keys Tab Enter; fi
  harness_wait_for_exit
  harness_expect "$name: status" "$(harness_status)" 0
  harness_expect_terminal_restored "$name"
  harness_expect "$name: tools run" "$(cat "$harness_log")" "${row#Tool }"
done

# Continued in the background, as bg does, setup stops again and leaves
# the terminal alone; brought to the foreground, it draws the menu.
name="continued in the background"
harness_start --job-control env "${default_stops[@]}" "$SETUP_BINARY"
harness_wait_for "Choose a Tool"
pid=$(harness_pid)
harness_keys C-z
harness_wait_for_stop
harness_wait_for "command stopped"
# Once it has run, it is stopped again.
switches() { grep ctxt_switches "/proc/$pid/status"; }
ran_and_stopped() { [ "$(switches)" != "$switches_before" ] && [ "$(process_state "$pid")" = T ]; }
switches_before=$(switches)
harness_background
terminal_poll ran_and_stopped || harness_fail "$name: setup did not stop again"
harness_expect "$name: menu not drawn" "$(harness_screen | grep -c 'Choose a Tool')" 0
harness_expect "$name: alternate screen" "$(harness_pane '#{alternate_on}')" 0
harness_expect "$name: modes" "$(stty -F "$(harness_terminal)" -g)" "$(cat "$harness_dir/stty.before")"
harness_continue
terminal_poll in_menu_screen || harness_fail "$name: the menu did not come back in the foreground"
harness_keys Tab Tab Enter
harness_wait_for_exit
harness_expect "$name: status" "$(harness_status)" 0

# Ctrl-Z typed during a tool, or a stop signal sent to setup alone, stops
# the tool and setup with it, so that the tool reads no keys beside the
# shell; both go on in the foreground, and the menu comes back once the
# tool ends. SIGSTOP stops setup alone, unseen, and the shell takes the
# terminal. Brought back to the foreground, setup gives the terminal to the
# tool again at once, so that keys typed then, an interrupt among them,
# reach the tool and not the menu.
tool_in_foreground() {
  [ "$(ps -o tpgid= -p "$pid" | tr -d ' ')" = "$(ps -o pgid= -p "$tool" | tr -d ' ')" ]
}
for how in C-z TSTP TTIN STOP; do
  name="$how during a tool"
  harness_start --job-control env "${default_stops[@]}" "$SETUP_BINARY"
  harness_wait_for "Choose a Tool"
  pid=$(harness_pid)
  harness_keys Enter
  harness_wait_for "tool 1 is running"
  tool=$(pgrep -f -P "$(harness_children "$pid")" "$harness_dir/bin/1" || harness_children "$pid")
  if [ "$how" = C-z ]; then harness_keys C-z; else kill -s "$how" "$pid"; fi
  harness_wait_for_stop
  harness_expect "$name: setup stopped" "$(process_state "$pid")" T
  if [ "$how" != STOP ]; then
    terminal_poll is_stopped "$tool" || harness_fail "$name: the tool was not stopped"
  fi
  harness_continue
  terminal_poll tool_in_foreground || harness_fail "$name: the tool's group is not the terminal's foreground"
  terminal_poll is_going "$tool" || harness_fail "$name: the tool was not continued"
  harness_keys C-c
  harness_wait_for "Choose a Tool"
  harness_keys Tab Tab Enter
  harness_wait_for_exit
  harness_expect "$name: status" "$(harness_status)" 0
  harness_expect_terminal_restored "$name"
done

# Ignored at start, a stop signal stops nothing and leaves the screen alone.
name="TSTP ignored at start"
# shellcheck disable=SC2016 # the inner shell expands $0
harness_start bash -c 'trap "" TSTP; exec env NEWT_COLORS_FILE=/dev/null "$0"' "$SETUP_BINARY"
harness_wait_for "Choose a Tool"
pid=$(harness_pid)
kill -s TSTP "$pid"
harness_keys Down
terminal_poll is_current_in_focus "Tool 2" list || harness_fail "$name: the menu took no key"
harness_expect "$name: setup running" "$(process_state "$pid")" S
harness_expect "$name: alternate screen" "$(harness_pane '#{alternate_on}')" 1
harness_keys Tab Tab Enter
harness_wait_for_exit
harness_expect "$name: status" "$(harness_status)" 0

# Started by sh -c from an interactive shell, setup shares the process
# group of that sh, and the tool runs in a group of its own: Ctrl-Z typed
# during the tool stops the tool, then setup stops with the job the shell
# started, and the shell's prompt comes back; fg continues them all, and
# the tool reads the keys again.
name="C-z during a tool, setup under sh -c"
: > "$harness_log"
harness_start env "${default_stops[@]}" PS1='prompt$ ' bash --norc --noprofile -i
harness_wait_for 'prompt$'
shell=$(harness_pid)
harness_keys "sh -c '$SETUP_BINARY; echo setup ended with \$?'" Enter
harness_wait_for "Choose a Tool"
sh=$(harness_children "$shell")
pid=$(harness_children "$sh")
harness_keys Enter
harness_wait_for "tool 1 is running"
tool=$(pgrep -f -P "$(harness_children "$pid")" "$harness_dir/bin/1" || harness_children "$pid")
harness_keys C-z
harness_wait_for "Stopped"
terminal_poll is_stopped "$tool" || harness_fail "$name: the tool was not stopped"
terminal_poll is_stopped "$pid" || harness_fail "$name: setup was not stopped"
terminal_poll is_stopped "$sh" || harness_fail "$name: the sh that started setup was not stopped"
harness_keys fg Enter
terminal_poll is_going "$tool" || harness_fail "$name: the tool was not continued"
harness_keys Enter
harness_wait_for "Choose a Tool"
harness_keys Tab Tab Enter
harness_wait_for "setup ended with 0"
harness_expect "$name: tools run" "$(cat "$harness_log")" 1
