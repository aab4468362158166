#!/usr/bin/env bash
# Every tool starts with the terminal's modes as setup found them, whatever
# the tool before it left behind, and "Quit" gives those modes back: a tool
# that breaks the modes and ends, then a tool that notes the modes it got,
# then "Quit".
source "$(dirname "$0")/../support/harness.sh"
harness_begin "$@"

# The first tool sets the modes its arguments name, notes them and ends at
# once; the second notes the modes it got and waits for Enter.
breaker=$harness_dir/bin/breaker
cat > "$breaker" <<TOOL
#!/bin/sh
stty "\$@"
stty -g > "$harness_dir/broken.modes"
TOOL
reporter=$harness_dir/bin/reporter
cat > "$reporter" <<TOOL
#!/bin/sh
stty -g > "$harness_dir/reported.modes"
echo "tool reporter is running"
read answer
TOOL
chmod 755 "$breaker" "$reporter"
mkdir -p "$harness_dir/etc"

# Each case: the modes that the first tool sets.
cases=(
  "-echo -icanon"
  "raw -echo"
  "-isig -ixon -opost min 0 time 5"
)
for modes in "${cases[@]}"; do
  name="a tool that set \"$modes\""
  printf '%s %s|Breaking tool\n%s|Reporting tool\n' "$breaker" "$modes" "$reporter" \
    > "$harness_dir/etc/tools"
  harness_drop_ins "$harness_dir/etc" ""
  rm -f "$harness_dir/broken.modes" "$harness_dir/reported.modes"

  harness_start "$SETUP_BINARY"
  harness_wait_for "Choose a Tool"
  harness_keys Enter
  terminal_poll test -s "$harness_dir/broken.modes" || harness_fail "$name: the first tool did not run"
  harness_wait_for "Choose a Tool"
  harness_keys Down Enter
  harness_wait_for "tool reporter is running"
  harness_keys Enter
  harness_wait_for "Choose a Tool"
  harness_keys Tab Tab Enter
  harness_wait_for_exit

  before=$(cat "$harness_dir/stty.before")
  [ "$(cat "$harness_dir/broken.modes")" != "$before" ] ||
    harness_fail "$name: the first tool left the modes as they were"
  harness_expect "$name: modes the second tool got" "$(cat "$harness_dir/reported.modes")" "$before"
  harness_expect "$name: status" "$(harness_status)" 0
  harness_expect_terminal_restored "$name"
done
