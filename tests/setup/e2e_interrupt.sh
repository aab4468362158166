#!/usr/bin/env bash
# An interrupt or quit typed after a tool has ended, while setup redraws
# the menu and before newt has the terminal in raw mode again (where both
# are keys), never ends the menu. On a slow line the redraw takes seconds;
# here the terminal's output is stopped (as a terminal does with flow
# control), so the redraw waits until the key has been typed and the
# signal is known to have reached setup.
source "$(dirname "$0")/../support/harness.sh"
harness_begin "$@"
ulimit -c 0

# The tool waits to be released through the FIFO, then stops the
# terminal's output and ends.
release=$harness_dir/release
mkfifo "$release"
tool=$harness_dir/bin/waiter
cat > "$tool" <<TOOL
#!/bin/sh
echo "tool waiter is running"
read answer < "$release"
perl -MPOSIX -e 'tcflow(1, TCOOFF) or die "tcflow: \$!\n"'
TOOL
chmod 755 "$tool"
mkdir -p "$harness_dir/etc"
echo "$tool|Waiting tool" > "$harness_dir/etc/tools"
harness_drop_ins "$harness_dir/etc" ""

# The signal also reaches the wrapper, in the same process group, which
# ends with setup where setup ends by it.
menu_or_end() { terminal_shows "Choose a Tool" || ! kill -0 "$1" 2>/dev/null; }
no_children() { [ -z "$(harness_children "$1")" ]; }

# Whether the signal $2 waits to be delivered to the process $1, as it
# does while the screen library holds it blocked during a write.
signal_pending() {
  local bit=$(($(harness_signal_number "$2") - 1)) field mask
  while read -r field mask; do
    case $field in
      SigPnd: | ShdPnd:) (((0x$mask >> bit) & 1)) && return 0 ;;
    esac
  done < "/proc/$1/status"
  return 1
}

# Each case: the key, then the signal it sends.
cases=(
  C-c  INT
  "C-\\" QUIT
)
for ((i = 0; i < ${#cases[@]}; i += 2)); do
  key=${cases[i]} signal=${cases[i + 1]}
  name="$key after the tool ended"
  harness_start "$SETUP_BINARY"
  harness_wait_for "Choose a Tool"
  pid=$(harness_pid)
  harness_keys Enter
  harness_wait_for "tool waiter is running"
  echo go 1<>"$release"
  terminal_poll no_children "$pid" || harness_fail "$name: the tool did not end"
  terminal=$(harness_terminal)
  # Not yet in raw mode: the key is a signal.
  harness_expect "$name: modes when the key is typed" \
    "$(stty -F "$terminal" -a | grep -o -- '-\?icanon\|-\?isig' | sort | tr '\n' ' ')" "icanon isig "

  harness_keys "$key"
  terminal_poll signal_pending "$pid" "$signal" || harness_fail "$name: no $signal reached setup"
  perl -MPOSIX -e 'tcflow(0, TCOON) or die "tcflow: $!\n"' < "$terminal"

  terminal_poll menu_or_end "$pid" || harness_fail "$name: neither the menu came back nor setup ended"
  kill -0 "$pid" 2>/dev/null || harness_fail "$name: setup ended"
  harness_keys Tab Tab Enter
  harness_wait_for_exit
  harness_expect "$name: status" "$(harness_status)" 0
  harness_expect_terminal_restored "$name"
done
