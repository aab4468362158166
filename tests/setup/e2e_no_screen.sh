#!/usr/bin/env bash
# Where the screen cannot be set up, setup says why on standard error, the
# type that TERM names quoted with its controls escaped, and ends with
# status 1, running nothing and leaving the terminal as it was.
source "$(dirname "$0")/../support/harness.sh"
harness_begin "$@"

err=$harness_dir/stderr
out=$harness_dir/stdout
mkdir -p "$harness_dir/etc"
echo "$(harness_tool tool)|A tool" > "$harness_dir/etc/tools"
harness_drop_ins "$harness_dir/etc" ""

# Each case: a name, the message, then the options and command for
# harness_start.
run_case() {
  local name=$1 message=$'\nERROR - '$2$'\n'
  shift 2
  : > "$out"
  harness_start --stderr "$err" "$@"
  harness_wait_for_exit
  harness_expect "$name: status" "$(harness_status)" 1
  harness_expect "$name: standard error" "$(cat "$err"; echo .)" "$message."
  harness_expect "$name: standard output" "$(wc -c <"$out")" 0
  harness_expect_terminal_restored "$name"
  harness_wait_for "command ended"
  harness_expect "$name: screen" "$(harness_screen | grep -v '^$')" "command ended"
}
run_case "unknown terminal type" "Unknown terminal type no-such-terminal." \
  env TERM=no-such-terminal "$SETUP_BINARY"
run_case "no terminal type" "No terminal type is set in TERM." env -u TERM "$SETUP_BINARY"
run_case "empty terminal type" "No terminal type is set in TERM." env TERM= "$SETUP_BINARY"
run_case "terminal that cannot place the cursor" "The terminal type dumb cannot show the menu." \
  env TERM=dumb "$SETUP_BINARY"
run_case "standard output not a terminal" "Standard output is not a terminal." \
  --stdout "$out" "$SETUP_BINARY"
run_case "standard input not a terminal" "Standard input is not a terminal." \
  --stdin /dev/null "$SETUP_BINARY"
run_case "neither a terminal" "Standard input is not a terminal." \
  --stdin /dev/null --stdout "$out" "$SETUP_BINARY"
harness_expect "tools run" "$(cat "$harness_log")" ""

# A type from outside is quoted with its controls escaped: on the
# terminal, the escape sequence it holds sets no title.
name="terminal type holding an escape sequence"
run_case "$name" 'Unknown terminal type x\e]2;INJECTED\a.' \
  env TERM=$'x\e]2;INJECTED\a' "$SETUP_BINARY"
harness_start env TERM=$'x\e]2;INJECTED\a' "$SETUP_BINARY"
harness_wait_for_exit
harness_wait_for 'ERROR - Unknown terminal type x\e]2;INJECTED\a.'
[ "$(harness_pane '#{pane_title}')" != INJECTED ] || harness_fail "$name: the title was set"
