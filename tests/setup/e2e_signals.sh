#!/usr/bin/env bash
# Every signal that ends setup, sent from outside. While the menu waits,
# each gives the terminal back as "Quit" does (the modes as they were, the
# cursor shown and on the last line, attributes reset, the alternate
# screen left) and then ends setup by that signal, which the shell reports
# as status 128 + N. While a tool runs, setup passes the signal on to the
# tool, waits for it to end, gives the modes back and ends by the signal,
# whether a shell with job control started setup or a plain sh -c did,
# and also where the tool is stopped.
source "$(dirname "$0")/../support/harness.sh"
harness_begin "$@"
# The default action of quit dumps core; not here.
ulimit -c 0

# The tool sets modes of its own, shows that it runs and waits until it is
# released through the FIFO. A signal that ends setup is noted in "seen",
# and the tool ends a moment later, noting that in "ended".
release=$harness_dir/release
mkfifo "$release"
tool=$harness_dir/bin/holder
cat > "$tool" <<TOOL
#!/bin/sh
for signal in TERM HUP INT QUIT; do
  trap "echo \$signal > $harness_dir/seen; sleep 0.5; : > $harness_dir/ended; exit 0" \$signal
done
stty -echo
stty -g > "$harness_dir/tool.modes"
echo "tool holder is running"
read answer < "$release"
TOOL
chmod 755 "$tool"
mkdir -p "$harness_dir/etc"
# The shell that runs the command line forks the tool, and waits for it.
echo "$tool hold; :|Holding tool" > "$harness_dir/etc/tools"
harness_drop_ins "$harness_dir/etc" ""

# Lets the tool end, whether it still waits or not.
release_tool() { echo go 1<>"$release"; }

# Ends the menu by Quit or by the signal $1; gives the status expected.
end_menu() {
  if [ "$1" = Quit ]; then
    harness_keys Tab Tab Enter
    echo 0
  else
    kill -s "$1" "$(harness_pid)"
    echo $((128 + $(harness_signal_number "$1")))
  fi
}

# The line that the wrapper wrote after setup ended, as it looks: with no
# attributes left over, it holds no escape sequence.
line_with_attributes() {
  "${terminal_tmux[@]}" capture-pane -e -p -t terminal -S "$1" -E "$1"
}

# While the menu waits. Each case: how the menu ends, then the terminal
# type: one with an alternate screen (tmux's), one without (vt100), where
# the menu stays on the screen and the cursor must end on its last line.
# "Quit" gives what every signal must give.
cases=(
  Quit tmux-256color
  TERM tmux-256color
  HUP  tmux-256color
  INT  tmux-256color
  QUIT tmux-256color
  USR1 tmux-256color
  USR2 tmux-256color
  ALRM tmux-256color
  PIPE tmux-256color
  VTALRM tmux-256color
  PROF tmux-256color
  XCPU tmux-256color
  XFSZ tmux-256color
  SEGV tmux-256color
  BUS  tmux-256color
  FPE  tmux-256color
  ILL  tmux-256color
  ABRT tmux-256color
  SYS  tmux-256color
  TRAP tmux-256color
  Quit vt100
  TERM vt100
  HUP  vt100
  INT  vt100
  QUIT vt100
)
for ((i = 0; i < ${#cases[@]}; i += 2)); do
  way=${cases[i]} term=${cases[i + 1]}
  name="$way with TERM=$term while the menu waits"
  harness_start env TERM="$term" "$SETUP_BINARY"
  harness_wait_for "Choose a Tool"
  expected=$(end_menu "$way")
  harness_wait_for_exit
  harness_expect "$name: status" "$(harness_status)" "$expected"
  harness_expect_terminal_restored "$name"
  harness_wait_for "command ended"
  harness_expect "$name: cursor shown" "$(harness_pane '#{cursor_flag}')" 1
  harness_expect "$name: alternate screen left" "$(harness_pane '#{alternate_on}')" 0
  row=$(harness_screen | grep -n '^command ended$' | cut -d: -f1)
  [ -n "$row" ] || harness_fail "$name: the wrapper's line is not on a row of its own"
  harness_expect "$name: attributes reset" "$(line_with_attributes "$((row - 1))")" "command ended"
  if [ "$term" = vt100 ]; then
    # The wrapper's line was written on the last line and scrolled up.
    harness_expect "$name: line after the cursor's" "$row" 23
    harness_expect "$name: cursor on the last line" "$(harness_pane '#{cursor_y}')" 23
  else
    harness_expect "$name: menu gone" "$(harness_screen | grep -c 'Choose a Tool')" 0
  fi
done

# While a tool runs: the tool gets the signal and ends, then setup gives
# the modes back and ends by the signal; the tool's screen stays as the
# tool left it. The tool runs in a process group of its own, so the
# signal reaches the tool itself and not only the shell that runs its
# command line: where a shell with job control started setup, and where
# setup shares the group of the sh -c that started it.
for start in job-control sh; do
  # shellcheck disable=SC2016 # the inner shell expands $0 and $?
  case $start in
    job-control) command=(--job-control "$SETUP_BINARY") ;;
    sh) command=(sh -c '"$0"; exit $?' "$SETUP_BINARY") ;;
  esac
  for signal in TERM HUP INT QUIT; do
    name="$signal while a tool runs, started by $start"
    rm -f "$harness_dir/tool.modes" "$harness_dir/seen" "$harness_dir/ended"
    harness_start "${command[@]}"
    harness_wait_for "Choose a Tool"
    harness_keys Enter
    harness_wait_for "tool holder is running"
    pid=$(harness_pid)
    if [ "$start" = sh ]; then
      pid=$(pgrep -P "$pid") || harness_fail "$name: no setup under sh"
    fi
    kill -s "$signal" "$pid"
    harness_wait_for_exit
    harness_expect "$name: status" "$(harness_status)" $((128 + $(harness_signal_number "$signal")))
    harness_expect "$name: signal seen by the tool" "$(cat "$harness_dir/seen" 2>/dev/null)" "$signal"
    harness_expect "$name: the tool ended before setup" "$(test -e "$harness_dir/ended" && echo yes)" yes
    harness_wait_for "command ended"
    [ "$(cat "$harness_dir/tool.modes")" != "$(cat "$harness_dir/stty.before")" ] ||
      harness_fail "$name: the tool's modes are those setup started with"
    harness_expect_terminal_restored "$name"
    harness_expect "$name: the tool's screen left" "$(harness_screen | grep -c 'tool holder is running')" 1
    harness_expect "$name: no menu drawn" "$(harness_screen | grep -c 'Choose a Tool')" 0
    harness_expect "$name: alternate screen" "$(harness_pane '#{alternate_on}')" 0
    release_tool
  done
done

# A signal that ends setup reaches a tool that is stopped too: setup
# continues the tool's group after passing the signal on, as a shell's
# kill continues a stopped job. Here setup is stopped first, by SIGSTOP,
# so that it cannot follow the tool's stop; then it gets the signal and a
# continue, as from the shell's "kill %1".
name="TERM while setup and its tool are stopped"
rm -f "$harness_dir/seen" "$harness_dir/ended"
harness_start --job-control env --default-signal=TSTP,TTIN,TTOU "$SETUP_BINARY"
harness_wait_for "Choose a Tool"
harness_keys Enter
harness_wait_for "tool holder is running"
pid=$(harness_pid)
tool_group=$(ps -o pgid= -p "$(harness_children "$pid")" | tr -d ' ')
kill -s STOP "$pid"
harness_wait_for_stop
kill -s STOP -- "-$tool_group"
kill -s TERM "$pid"
kill -s CONT "$pid"
if ! terminal_poll test -e "$harness_dir/ended"; then
  kill -s CONT -- "-$tool_group"
  harness_fail "$name: the tool never ended"
fi
harness_expect "$name: signal seen by the tool" "$(cat "$harness_dir/seen" 2>/dev/null)" TERM
terminal_poll test ! -e "/proc/$pid" || harness_fail "$name: setup did not end"
release_tool
