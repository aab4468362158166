#!/usr/bin/env bash
# When the terminal goes away under the menu, newt's form run ends with no
# component: setup gives the screen up and ends with status 1, running no
# tool.
source "$(dirname "$0")/../support/harness.sh"
harness_begin "$@"

mkdir -p "$harness_dir/etc"
echo "$(harness_tool tool)|A tool" > "$harness_dir/etc/tools"
harness_drop_ins "$harness_dir/etc" ""

# Hang-ups ignored, so that setup sees its terminal fail instead of being
# killed by the signal.
harness_start --ignore-hangup "$SETUP_BINARY"
harness_wait_for "Choose a Tool"
terminal_end
harness_wait_for_exit
harness_expect "status" "$(harness_status)" 1
harness_expect "tools run" "$(cat "$harness_log")" ""
