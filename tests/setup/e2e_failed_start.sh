#!/usr/bin/env bash
# A tool whose shell cannot be started at all gets a window "Cannot run the
# tool: REASON" with an OK button, then the menu goes on as before; a
# shell that starts and ends with status 127 is no such failure. Where the
# shell is there but cannot be run, the terminal is the menu's again
# before the window says why.
#
# No process can be made once a user has as many as its limit allows.
# That limit does not bind the machine's root, so setup runs as root of a
# user namespace of its own, whose root is another user of the machine,
# with a limit of 3 (setup, the shell, the tool the shell starts): the
# kernel then refuses it a process while two other processes of that user
# in the namespace take the places. There the machine's root, who owns
# the directories above the drop-in directories, is nobody: setup runs in
# a root directory of the namespace's root, with the machine's own
# directories bound in and /etc/quarvel.d owned by the namespace's root.
source "$(dirname "$0")/../support/harness.sh"
harness_begin "$@"

# Where this test is the machine's root, the namespace's root is nobody;
# inside a user namespace it is the test's own user.
if grep -qE '^ +0 +0 +4294967295$' /proc/self/uid_map; then
  as_machine_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  namespace_root=65534
else
  as_machine_user=()
  namespace_root=0
fi
as_namespace_root=("${as_machine_user[@]}" unshare --user --map-root-user)
"${as_namespace_root[@]}" true 2>/dev/null || skip "no user namespace can be made here"

# The tools note their runs where the namespace's root may write. A
# description file counts only if the namespace's root owns it.
runs=$harness_dir/runs
mkdir -m 1777 "$runs"
starter=$harness_dir/bin/starter
cat > "$starter" <<TOOL
#!/bin/sh
echo starter >> "$runs/log"
echo "tool starter is running"
read answer
TOOL
failing=$harness_dir/bin/failing
cat > "$failing" <<TOOL
#!/bin/sh
echo failing >> "$runs/log"
exit 127
TOOL
chmod 755 "$starter" "$failing"
mkdir -p "$harness_dir/etc"
printf '%s|Failing tool\n%s|Starting tool\n' "$failing" "$starter" > "$harness_dir/etc/tools"
chown "$namespace_root:$namespace_root" "$harness_dir/etc/tools" "$harness_dir/etc"
harness_drop_ins "$harness_dir/etc" ""

# Runs its arguments, in the namespace, with a / and an /etc that the
# namespace's root owns, the rest of the machine bound into them.
own_root=$harness_dir/bin/own-root
cat > "$own_root" <<'WRAPPER'
#!/bin/bash
set -e
root=$(mktemp -d)
mount -t tmpfs -o mode=0755 own-root "$root"
bind_entries() { # FROM TO
  local entry
  for entry in "$1"/* "$1"/.[!.]*; do
    [ -e "$entry" ] || [ -L "$entry" ] || continue
    local to=$2/${entry##*/}
    [ "$entry" = /etc ] && { mkdir "$to" && bind_entries /etc "$to"; continue; }
    if [ -L "$entry" ]; then
      cp -P "$entry" "$to"
    elif [ -d "$entry" ]; then
      mkdir "$to" && mount --rbind "$entry" "$to"
    else
      touch "$to" && mount --bind "$entry" "$to"
    fi
  done
}
bind_entries "" "$root"
cd /
exec chroot "$root" "$@"
WRAPPER
chmod 755 "$own_root"

reason=$(perl -MPOSIX -e 'print strerror(EAGAIN)')
message="Cannot run the tool: $reason"
runs_so_far() { [ -e "$runs/log" ] && wc -l < "$runs/log" || echo 0; }
ran_since() { [ "$(runs_so_far)" -gt "$1" ]; }

harness_start "${as_namespace_root[@]}" --mount "$own_root" prlimit --nproc=3 "$SETUP_BINARY"
harness_wait_for "Choose a Tool"
pid=$(harness_pid)

# The blocking processes: the same user of the machine as setup, in its
# namespace, where it is root.
blockers=()
entered() { [ "$(cat "/proc/$1/comm" 2>/dev/null)" = sleep ]; }
block() {
  local count
  for count in first second; do
    "${as_machine_user[@]}" nsenter --user --preserve-credentials --target "$pid" sleep 3600 &
    blockers+=($!)
    terminal_poll entered "$!" || harness_fail "the $count process did not enter the namespace"
  done
}
# A process counts until it is reaped.
unblock() {
  [ ${#blockers[@]} -gt 0 ] || return 0
  kill "${blockers[@]}"
  wait "${blockers[@]}" 2>/dev/null
  blockers=()
}
at_exit unblock

# Each case: the row (Failing tool, Starting tool), whether a process
# blocks, and what the case shows: "ran" for a tool that shows nothing.
# Whatever a case leaves on the screen, such as a window nobody asked for,
# takes the keys of the next.
cases=(
  1 free    ran
  2 free    "tool starter is running"
  2 blocked "$message"
  1 blocked "$message"
  2 free    "tool starter is running"
)
for ((i = 0; i < ${#cases[@]}; i += 3)); do
  row=${cases[i]} places=${cases[i + 1]} shows=${cases[i + 2]}
  name="case $((i / 3 + 1)), row $row, $places"
  unblock
  [ "$places" = blocked ] && block
  runs_before=$(runs_so_far)
  harness_keys Home
  [ "$row" = 2 ] && harness_keys Down
  harness_keys Enter
  case $shows in
    ran)
      terminal_poll ran_since "$runs_before" ||
        harness_fail "$name: the tool did not run"
      ;;
    "$message")
      harness_wait_for "$message"
      harness_expect "$name: OK button" "$(harness_screen | grep -c '<  *OK  *>\|│ *OK *│')" 1
      harness_expect "$name: menu behind the window" "$(harness_screen | grep -c 'Choose a Tool')" 1
      harness_keys Enter
      harness_wait_until_gone "$message"
      harness_expect "$name: runs" "$(runs_so_far)" "$runs_before"
      ;;
    *)
      harness_wait_for "$shows"
      harness_keys Enter
      ;;
  esac
  harness_wait_for "Choose a Tool"
done
unblock

# The window follows a change of size, with the menu behind it: whole and
# within the new screen, its text wrapped to the width there is.
block
harness_keys Home Enter
harness_wait_for "Cannot run the tool:"
harness_resize 40 15
terminal_poll terminal_shows "${reason##* }" || harness_fail "the reason is cut at 40x15"
frame=$(harness_screen | grep '┤ Run Tool ├' | sed 's/ *$//')
harness_expect "window's frame within 40 columns" "${frame: -1}" "┐"
harness_expect "menu behind the window at 40x15" "$(harness_line 15 | grep -c 'Tab')" 1
# On a short screen it stays between the root line and the help line, with
# its title and its button.
for size in 40x10 80x12; do
  height=${size#*x}
  harness_resize "${size%x*}" "$height"
  terminal_poll terminal_shows "┤ Run Tool ├" || harness_fail "no window's title at $size"
  harness_expect "root line at $size" "$(harness_line 1 | grep -c '^Text Mode Setup')" 1
  harness_expect "help line at $size" "$(harness_line "$height" | grep -c 'Tab')" 1
  harness_expect "OK button at $size" "$(harness_screen | grep -c '<OK>\|│ OK │')" 1
done
harness_keys Enter
harness_wait_until_gone "Cannot run the tool:"
unblock
harness_wait_for "Choose a Tool"
harness_resize 80 24

harness_keys Tab Tab Enter
harness_wait_for_exit
harness_expect "status" "$(harness_status)" 0
harness_expect_terminal_restored "Quit"

# The shell cannot be run: a process starts, makes its group the
# terminal's foreground as a tool's does, and fails to run /bin/sh, which
# nobody may run here (in the test's own mount namespace). Started by a
# shell with job control, setup would stop in the background, were the
# terminal not given back to it.
name="a shell that cannot be run"
reason=$(perl -MPOSIX -e 'print strerror(EACCES)')
not_runnable=$harness_dir/not-runnable
printf 'no shell\n' > "$not_runnable"
chmod 644 "$not_runnable"
mkdir -p "$harness_dir/etc.root"
echo "$failing|Failing tool" > "$harness_dir/etc.root/tools"
harness_drop_ins "$harness_dir/etc.root" ""
shell=$(readlink -f /bin/sh)
mount --bind "$not_runnable" "$shell" || skip "cannot lay a file over $shell"
at_exit umount "$shell"
harness_start --job-control "$SETUP_BINARY"
harness_wait_for "Choose a Tool"
harness_keys Enter
harness_wait_for "Cannot run the tool: $reason"
harness_keys Enter
harness_wait_until_gone "Cannot run the tool:"
harness_wait_for "Choose a Tool"
harness_keys Tab Tab Enter
harness_wait_for_exit
harness_expect "$name: status" "$(harness_status)" 0
harness_expect_terminal_restored "$name"
