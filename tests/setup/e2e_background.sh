#!/usr/bin/env bash
# Started in the background from an interactive shell, setup stops before
# it touches the terminal, as the shell reports for any job that would set
# the terminal's modes ("Stopped (tty output)"); the shell's prompt keeps
# its terminal. Continued in the background it stops again; brought to the
# foreground it draws the menu laid out for the terminal, and its keys
# work. In the background with its stop ignored, or in a session of its
# own on another session's terminal (setsid), where no stop can come, it
# says so and ends with status 1, drawing nothing.
source "$(dirname "$0")/../support/harness.sh"
harness_begin "$@"

mkdir -p "$harness_dir/etc"
echo "$(harness_tool tool)|A tool" > "$harness_dir/etc/tools"
harness_drop_ins "$harness_dir/etc" ""

process_state() { ps -o stat= -p "$1" | cut -c1; }
is_stopped() { [ "$(process_state "$1")" = T ]; }
modes() { stty -F "$(harness_terminal)" -g; }
prompts() { harness_screen | grep -c '^prompt\$'; }
has_prompts() { [ "$(prompts)" -ge "$1" ]; }

# An interactive bash, as an administrator's: the stop signals at their
# default, whatever the terminal's server left ignored.
start_shell() {
  harness_start env --default-signal=TSTP,TTIN,TTOU PS1='prompt$ ' \
    bash --norc --noprofile -i
  harness_wait_for 'prompt$'
  shell=$(harness_pid)
  shell_modes=$(modes)
}
setup_process() { pgrep -P "$shell" -f "$SETUP_BINARY"; }
# Typed at the shell's prompt; waits for the prompt after it.
type_line() {
  local count
  count=$(prompts)
  harness_keys "$1" Enter
  terminal_poll has_prompts "$((count + 1))" || harness_fail "no prompt after \"$1\""
}
not_drawn() {
  harness_expect "$1: menu drawn" "$(harness_screen | grep -c 'Choose a Tool')" 0
  harness_expect "$1: alternate screen" "$(harness_pane '#{alternate_on}')" 0
  harness_expect "$1: the shell's modes" "$(modes)" "$shell_modes"
}

name="setup &"
start_shell
type_line "$SETUP_BINARY &"
# The shell tells of a stopped job before its next prompt, and of its
# signal when it lists its jobs.
type_line ""
harness_wait_for "Stopped"
type_line "jobs -l"
harness_wait_for "Stopped (tty output)"
pid=$(setup_process) || harness_fail "$name: setup is not running"
terminal_poll is_stopped "$pid" || harness_fail "$name: setup did not stop"
not_drawn "$name"

name="bg"
switches() { grep ctxt_switches "/proc/$pid/status"; }
ran_and_stopped() { [ "$(switches)" != "$switches_before" ] && is_stopped "$pid"; }
switches_before=$(switches)
type_line bg
terminal_poll ran_and_stopped || harness_fail "$name: setup did not stop again"
not_drawn "$name"

name="fg"
harness_keys fg Enter
harness_wait_for "Choose a Tool"
harness_expect "$name: alternate screen" "$(harness_pane '#{alternate_on}')" 1
harness_line 24 | grep -q '<Tab>/<Alt-Tab>' || harness_fail "$name: the help line is not on the last row"
harness_line 1 | grep -q "^Text Mode Setup Utility $SETUP_VERSION " ||
  harness_fail "$name: the top line is not at the top"
harness_keys Enter
harness_wait_for "tool tool is running"
harness_keys Enter
harness_wait_for "Choose a Tool"
harness_keys Tab Tab Enter
harness_wait_until_gone "Choose a Tool"
type_line 'echo "status $?"'
harness_wait_for "status 0"
harness_expect "$name: the shell's modes after" "$(modes)" "$shell_modes"
harness_expect "$name: tools run" "$(cat "$harness_log")" tool

# The stop ignored: nothing can bring setup back, so it ends at once.
name="in the background with SIGTTOU ignored"
start_shell
type_line "(trap '' TTOU; exec $SETUP_BINARY) &"
harness_wait_for "ERROR - setup is in the background, where it cannot stop."
type_line 'wait $!; echo "status $?"'
harness_wait_for "status 1"
not_drawn "$name"
harness_expect "$name: tools run" "$(cat "$harness_log")" tool

# In a session of its own, setup has no controlling terminal, and the one
# it was given is the shell's: it cannot stop either.
name="setsid"
start_shell
type_line "setsid -w $SETUP_BINARY; echo \"status \$?\""
harness_wait_for "ERROR - setup is in the background, where it cannot stop."
harness_wait_for "status 1"
not_drawn "$name"
harness_expect "$name: tools run" "$(cat "$harness_log")" tool
