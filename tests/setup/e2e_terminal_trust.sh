#!/usr/bin/env bash
# Terminal descriptions are read only from directories that root may
# trust, as catalogues are: a TERMINFO, TERMINFO_DIRS entry or
# HOME/.terminfo that another user owns or that others may write is passed
# over, and a type then found nowhere is refused with the reason; root's
# own directories serve wherever they lie, and the description that the
# type names in them must be root's too; the system's descriptions serve
# as before; a type holding "/" is refused. The tools inherit the
# environment as setup was given it.
source "$(dirname "$0")/../support/harness.sh"
harness_begin "$@"

err=$harness_dir/stderr
mkdir -p "$harness_dir/etc"
echo "$(harness_tool tool)|A tool" > "$harness_dir/etc/tools"
harness_drop_ins "$harness_dir/etc" ""

# A compiled description of the type $2 in the directory $1, made from
# tmux's with the changes $3 (none, or e.g. "smcup@, rmcup@,").
describe() { # DIR TYPE CHANGES
  mkdir -p "$1"
  { printf '%s|test type,\n' "$2"; printf '\t%s\n' "${3:-am,}" "use=tmux-256color,"; } |
    tic -x -o "$1" - || harness_fail "tic cannot compile $2"
}

# Directories of descriptions: root's own, below the harness's directory
# (root:root 0755 all the way); one of user 1000 beside it; one below /tmp
# (1777); a home of user 1000 with its .terminfo.
mine=$harness_dir/terminfo.root
users=$harness_dir/terminfo.user
shared=$(temporary_directory)/terminfo
home=$harness_dir/home
# Root's directories too that hold another user's subdirectory of
# descriptions, or another user's description, or one that group may
# write: what the type's description is read from counts, not only the
# top.
letter=$harness_dir/terminfo.letter
file=$harness_dir/terminfo.file
writable=$harness_dir/terminfo.writable
for dir in "$mine" "$users" "$shared" "$home/.terminfo" "$letter" "$file" "$writable"; do
  describe "$dir" evilterm
done
chown -R 1000 "$users" "$home" "$letter/e"
chown 1000 "$file/e/evilterm"
chmod 664 "$writable/e/evilterm"

# setup refuses the type: each case a name, the environment, the message.
refused() {
  local name=$1 message=$'\nERROR - '$2$'\n'
  shift 2
  harness_start --stderr "$err" env "$@" "$SETUP_BINARY"
  harness_wait_for_exit
  harness_expect "$name: status" "$(harness_status)" 1
  harness_expect "$name: message" "$(cat "$err"; echo .)" "$message."
  harness_expect_terminal_restored "$name"
  harness_wait_for "command ended"
  harness_expect "$name: screen" "$(harness_screen | grep -v '^$')" "command ended"
}
unknown=$'Unknown terminal type evilterm.\nThe terminal descriptions in'
refused "TERMINFO of another user" \
  "$unknown $users are passed over:"$'\n'"the directory $users is owned by user ID 1000, not by root." \
  TERM=evilterm TERMINFO="$users"
refused "TERMINFO_DIRS below /tmp" \
  "$unknown $shared are passed over:"$'\n'"the directory /tmp has the mode 1777, which lets group or others write it." \
  TERM=evilterm TERMINFO_DIRS="$shared::/usr/share/terminfo"
refused "HOME of another user" \
  "$unknown $home/.terminfo are passed over:"$'\n'"the directory $home is owned by user ID 1000, not by root." \
  TERM=evilterm HOME="$home"
refused "TERMINFO of root's with another user's subdirectory" \
  "$unknown $letter are passed over:"$'\n'"the directory $letter/e is owned by user ID 1000, not by root." \
  TERM=evilterm TERMINFO="$letter"
refused "TERMINFO_DIRS of root's with another user's description" \
  "$unknown $file are passed over:"$'\n'"the directory $file/e/evilterm is owned by user ID 1000, not by root." \
  TERM=evilterm TERMINFO_DIRS="$file"
refused "TERMINFO of root's with a description that group may write" \
  "$unknown $writable are passed over:"$'\n'"the directory $writable/e/evilterm has the mode 0664, which lets group or others write it." \
  TERM=evilterm TERMINFO="$writable"
refused "TERMCAP holding the description" "Unknown terminal type evilterm." \
  TERM=evilterm TERMCAP='evilterm|x:co#80:li#24:cm=\E[%i%d;%dH:cl=\E[H\E[J:'
refused "type naming a path" \
  "The terminal type ../../../../../..$users/e/evilterm is refused: it holds \"/\","$'\n'"which would lead out of the directories of terminal descriptions." \
  TERM="../../../../../..$users/e/evilterm"

# The menu comes up: each case a name, whether the alternate screen is on
# (the description served has it), then the environment. The tool gets
# the variables as setup was given them.
shown() {
  local name=$1 alternate=$2
  shift 2
  rm -f "$harness_dir/env/tool"
  harness_start env "$@" "$SETUP_BINARY"
  harness_wait_for "Choose a Tool"
  harness_expect "$name: alternate screen" "$(harness_pane '#{alternate_on}')" "$alternate"
  harness_keys Enter
  harness_wait_for "tool tool is running"
  local variable
  for variable in "$@"; do
    grep -qxF -- "$variable" "$harness_dir/env/tool" ||
      harness_fail "$name: the tool did not inherit $variable"
  done
  harness_keys Enter
  harness_wait_for "Choose a Tool"
  harness_keys Tab Tab Enter
  harness_wait_for_exit
  harness_expect "$name: status" "$(harness_status)" 0
  harness_expect_terminal_restored "$name"
}
shown "TERMINFO of root's" 1 TERM=evilterm TERMINFO="$mine"
shown "TERMINFO_DIRS with root's among others" 1 TERM=evilterm TERMINFO_DIRS="$shared:$mine"
# A user's own description of the terminal's type, without the alternate
# screen, in each place: the system's serves instead.
for dir in "$users" "$shared" "$home/.terminfo"; do
  describe "$dir" tmux-256color "smcup@, rmcup@,"
done
chown -R 1000 "$users" "$home"
shown "TERMINFO of another user, a type the system has" 1 \
  TERM=tmux-256color TERMINFO="$users"
shown "TERMINFO_DIRS below /tmp, a type the system has" 1 \
  TERM=tmux-256color TERMINFO_DIRS="$shared"
shown "HOME of another user, a type the system has" 1 TERM=tmux-256color HOME="$home"
# The check can fail: trusted, the same description is read.
cp -r "$users/." "$mine"
shown "TERMINFO of root's, without the alternate screen" 0 TERM=tmux-256color TERMINFO="$mine"
