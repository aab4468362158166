#!/usr/bin/env bash
# A real user other than root gets the not-root error, and the terminal is
# left as it was. With "effective-root", the effective user stays root.
#   e2e_not_root.sh other-user|effective-root
source "$(dirname "$0")/../support/harness.sh"
mode=$1
if [ "$(id -u)" -eq 0 ]; then
  case $mode in
    other-user) as_other_user=(setpriv --reuid=65534 --regid=65534 --clear-groups) ;;
    effective-root) as_other_user=(setpriv --ruid=65534) ;;
  esac
elif [ "$mode" = other-user ]; then
  as_other_user=()
else
  skip "only root can start a process whose effective user is root"
fi
harness_begin --no-namespace

message=$'\nERROR - You must be root to run setup.\n'
err=$harness_dir/stderr
out=$harness_dir/stdout

# On the terminal: nothing drawn, the settings unchanged.
harness_start --stderr "$err" "${as_other_user[@]}" "$SETUP_BINARY"
harness_wait_for_exit
harness_expect "status" "$(harness_status)" 1
harness_expect "standard error" "$(cat "$err"; echo .)" "$message."
harness_expect_terminal_restored "not root"
harness_wait_for "command ended"
harness_expect "screen" "$(harness_screen | grep -v '^$')" "command ended"

# Standard output elsewhere stays empty.
status=0
"${as_other_user[@]}" "$SETUP_BINARY" >"$out" 2>"$err" </dev/null || status=$?
harness_expect "status without a terminal" "$status" 1
harness_expect "standard output" "$(wc -c <"$out")" 0
harness_expect "standard error without a terminal" "$(cat "$err"; echo .)" "$message."

if [ "$mode" = effective-root ]; then
  harness_expect "real and effective user of the check" \
    "$("${as_other_user[@]}" id -ru) $("${as_other_user[@]}" id -u)" "65534 0"
fi
