# Bash library for the end-to-end tests of setup in a real terminal.
#
# It runs each test in a private mount namespace whose drop-in directories
# hold the test's fixtures (scripts/private_mounts.sh), and drives the menu
# in a tmux terminal of 80x24 (scripts/terminal.sh).
#
#   harness_need_locale NAME      skips the test without the locale NAME.UTF-8
#                                 of QUARVEL_TEST_LOCALES
#   harness_begin "$@"            first call of a test; with --no-namespace
#                                 first, the test runs without one
#   harness_drop_ins ETC USR      the drop-in directories show ETC and USR
#                                 (an empty argument leaves one absent)
#   harness_tool NAME             writes the tool program NAME; see below
#   harness_start CMD [ARG...]    runs CMD in a fresh terminal
#   harness_release               lets a command held by --hold start
#   harness_wait_for_stop         waits until a command run with
#                                 --job-control has stopped
#   harness_continue              brings it back to the foreground
#   harness_background            continues it in the background
#   harness_terminal              the terminal's device, e.g. /dev/pts/3
#   harness_wait_for TEXT         waits until the screen shows TEXT
#   harness_wait_until_gone TEXT  waits until the screen no longer shows it
#   harness_wait_for_exit         waits until CMD has ended
#   harness_status                prints the status CMD ended with
#   harness_keys KEY...           types keys (tmux send-keys names)
#   harness_screen                prints the screen, one line per row
#   harness_line N                prints row N of the screen, from 1
#   harness_expect WHAT ACTUAL EXPECTED
#   harness_expect_terminal_restored WHAT
#                                 the terminal settings are as before CMD
#   harness_fail MESSAGE          ends the test as failed
#
# Failures are noted, and the test's status made, by testlib.sh, whose
# functions the tests may call too: a test adds a cleanup of its own with
# at_exit, never with trap, which would put aside the harness's end. A wait that times out fails the test:
# after $terminal_timeout seconds, HARNESS_TIMEOUT or else 15. The
# functions of scripts/terminal.sh act on the same terminal:
# terminal_wait_for waits without failing the test, and terminal_end ends
# the terminal under the command.
# The test runs as root (in a user namespace of its own where started by
# another user) and is skipped, with status 77, where that cannot be. A
# report of a sanitized setup fails the test.
#
# SETUP_BINARY names the setup under test, CHECK_BINARY the quarvel-check,
# SETUP_VERSION their version, as the build passes them. Once the test has
# begun, the first two name copies that every user may run, wherever the
# build lies: a test may run them as another user, and the checkout may
# lie under a directory that nobody but its owner can enter.
#
# At the end, the harness checks that the host shows none of the mounts
# that the test laid in its namespace (scripts/private_mounts.sh); what
# other processes do on the host meanwhile is none of its business.
#
# With QUARVEL_SKIP_SYSTEM_TESTS=1, as in a package build, where neither
# root nor a terminal can be counted on, every such test is skipped.

source "$(dirname "${BASH_SOURCE[0]}")/testlib.sh"

if [ "${QUARVEL_SKIP_SYSTEM_TESTS:-}" = 1 ]; then
  skip "skipped: needs root and a terminal"
fi
# The terminal is a pseudo-terminal that tmux opens; a chroot without
# devpts has none to give.
if ! { : <> /dev/ptmx; } 2> /dev/null; then
  skip "skipped: no pseudo-terminal can be opened here (/dev/ptmx), and the test needs one"
fi

# Every test starts from one known locale, whatever the caller's: the frame
# of the window is drawn with line characters only in a UTF-8 locale. A test
# that needs another locale names it on the command it starts.
unset LC_ALL LC_MESSAGES LC_CTYPE LC_COLLATE LANGUAGE
export LANG=C.UTF-8

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/private_mounts.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/terminal.sh"

harness_etc=/etc/quarvel.d
harness_usr=/usr/share/quarvel/quarvel.d
terminal_timeout=${HARNESS_TIMEOUT:-15}

harness_need_locale() { need_test_locale "$1"; }

harness_begin() {
  : "${SETUP_BINARY:?SETUP_BINARY must name the setup under test}"
  # setup reads only description files that nobody but root may write, so
  # the fixtures get the modes a package gives them (0644), whatever the
  # caller's umask; inside the namespace the test is root, their owner.
  umask 022
  : "${SETUP_VERSION:?SETUP_VERSION must give the version of the setup under test}"
  if [ "${1:-}" = --no-namespace ]; then
    shift
    harness_dir=$(temporary_directory)
  else
    private_mounts_enter "$@"
    harness_dir=$private_mounts_scratch/harness
    mkdir -p "$harness_dir"
  fi
  at_exit harness_end
  mkdir -p "$harness_dir/bin" "$harness_dir/env"
  harness_catch_sanitizer_reports
  harness_copy_programs
  harness_log=$harness_dir/tool.log
  : > "$harness_log"
  harness_terminals=0
}

# The namespace kept to itself what the test laid there: the host shows
# none of its mounts. Judged inside, at the end, while they are all there.
harness_check_host() {
  [ -n "${private_mounts_scratch:-}" ] || return 0
  local leaked
  leaked=$(private_mounts_leaked)
  [ -z "$leaked" ] || fail "the host shows the mounts of the test's namespace too:" "${leaked//$'\n'/, }"
}

# A sanitized setup writes its reports to files instead of standard error,
# where the terminal would swallow them or a test expect other text; the
# directory is open to every user, as setup may run as another one. (Built
# with GCC, UndefinedBehaviorSanitizer ignores log_path next to
# AddressSanitizer; ./dev test builds with clang.)
harness_catch_sanitizer_reports() {
  harness_reports=$harness_dir/sanitizer
  mkdir -m 1777 "$harness_reports"
  chmod go+x "$harness_dir"
  local options=log_path=$harness_reports/report
  export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}$options
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}$options
}

# The programs under test, and the file of leaks that a sanitized build
# may pass over, copied into a directory that every user may enter.
harness_copy_programs() {
  local programs=$harness_dir/programs
  mkdir -m 755 "$programs"
  cp "$SETUP_BINARY" "$programs/setup"
  SETUP_BINARY=$programs/setup
  if [ -n "${CHECK_BINARY:-}" ]; then
    cp "$CHECK_BINARY" "$programs/quarvel-check"
    CHECK_BINARY=$programs/quarvel-check
  fi
  local suppressions='(^|:)suppressions=([^:]*)'
  if [[ ${LSAN_OPTIONS:-} =~ $suppressions ]]; then
    cp "${BASH_REMATCH[2]}" "$programs/leaks.supp"
    LSAN_OPTIONS=${LSAN_OPTIONS/suppressions=${BASH_REMATCH[2]}/suppressions=$programs/leaks.supp}
  fi
}

# Each report is a failure, whatever the statuses said.
harness_check_sanitizer_reports() {
  local report
  for report in "$harness_reports"/report*; do
    [ -e "$report" ] || continue
    fail "a sanitizer reported, in ${report##*/}:"
    cat "$report" >&2
  done
}

# The test's status comes from testlib.sh, which then removes the
# namespace's scratch directory or the harness directory made without one.
harness_end() {
  harness_check_host
  terminal_end
  harness_check_sanitizer_reports
}

harness_drop_ins() {
  private_mounts_release
  local target source
  for target in "$harness_etc" "$harness_usr"; do
    source=$1
    shift
    if [ -z "$source" ]; then
      # Absent where the host lacks it; otherwise hidden behind an empty one.
      [ -e "$target" ] || continue
      source=$harness_dir/empty
      mkdir -p "$source"
    fi
    private_mounts_show "$target" "$source"
  done
}

# A tool for description files: $harness_dir/bin/NAME. When run it notes
# its name in $harness_log and its environment in $harness_dir/env/NAME,
# shows "tool NAME is running" and waits for Enter.
harness_tool() {
  local program=$harness_dir/bin/$1
  cat > "$program" <<TOOL
#!/bin/sh
echo "$1" >> "$harness_log"
env > "$harness_dir/env/$1"
echo "tool $1 is running"
read answer
TOOL
  chmod 755 "$program"
  printf '%s\n' "$program"
}

# The command runs in a new terminal of 80x24 through a wrapper that notes
# its status and the terminal settings before and after, then shows
# "command ended" and keeps the terminal open. Options before the command:
# --stdin FILE, --stdout FILE, --stderr FILE redirect the command's streams;
# --ignore-hangup starts it with the hang-up signal ignored; --hold lets it
# wait for harness_release, so the terminal can be prepared first;
# --job-control runs it as a shell with job control runs a command, in a
# process group of its own in the terminal's foreground: when it stops, the
# wrapper notes the terminal settings, shows "command stopped" and waits
# for harness_continue to bring it back to the foreground (or for
# harness_background to continue it in the background meanwhile).
harness_start() {
  local stdin=/dev/stdin stdout=/dev/stdout stderr=/dev/stderr hangup='' hold='' jobs=''
  while :; do
    case $1 in
      --hold) hold=1; shift ;;
      --job-control) jobs=1; shift ;;
      --stdin) stdin=$2; shift 2 ;;
      --stdout) stdout=$2; shift 2 ;;
      --stderr) stderr=$2; shift 2 ;;
      --ignore-hangup) hangup=1; shift ;;
      *) break ;;
    esac
  done
  # The terminal before ends first, so that nothing writes to the files
  # of its command any more.
  terminal_end
  harness_terminals=$((harness_terminals + 1))
  rm -f "$harness_dir/status" "$harness_dir/stty.before" "$harness_dir/stty.after"
  rm -f "$harness_dir/go" "$harness_dir/stty.stopped" "$harness_dir/continue" \
    "$harness_dir/background"
  [ -z "$hold" ] && : > "$harness_dir/go"
  cat > "$harness_dir/wrapper" <<'WRAPPER'
dir=$1 stdin=$2 stdout=$3 stderr=$4 hangup=$5 jobs=$6
shift 6
[ -n "$hangup" ] && trap '' HUP
until [ -e "$dir/go" ]; do sleep 0.05; done
stty -g > "$dir/stty.before"
# With job control, bash ends itself when its foreground job ends by an
# interrupt, unless it traps the interrupt; a trap (unlike ignoring) is not
# passed on to the command.
[ -n "$jobs" ] && set -m && trap : INT
"$@" <"$stdin" >"$stdout" 2>"$stderr"
status=$?
# No loop of bash's waits here: bash leaves every loop it is in when a job
# stops, and the command may stop again meanwhile.
wait_for_file() {
  sh -c 'until for f; do [ -e "$f" ] && exit; done; false; do sleep 0.05; done' sh "$@"
}
follow_stops() {
  [ -n "$jobs" ] && [ -n "$(jobs -s)" ] || return 0
  stty -g > "$dir/stty.stopping"
  mv "$dir/stty.stopping" "$dir/stty.stopped"
  echo "command stopped"
  wait_for_file "$dir/continue" "$dir/background"
  if [ -e "$dir/background" ]; then
    bg > /dev/null
    rm -f "$dir/background"
    wait_for_file "$dir/continue"
  fi
  rm -f "$dir/continue" "$dir/stty.stopped"
  fg > /dev/null
  status=$?
  follow_stops
}
follow_stops
stty -g > "$dir/stty.after" 2>/dev/null
echo "$status" > "$dir/status"
echo "command ended"
exec sleep 3600
WRAPPER
  terminal_start "$harness_dir/tmux.$harness_terminals" \
    bash "$harness_dir/wrapper" "$harness_dir" "$stdin" "$stdout" "$stderr" "$hangup" "$jobs" "$@"
}

harness_release() {
  : > "$harness_dir/go"
}

# Under --job-control: waits until the command has stopped; then brings it
# back to the foreground, as fg does.
harness_wait_for_stop() {
  terminal_poll test -e "$harness_dir/stty.stopped" || harness_fail "the command did not stop"
}
harness_continue() {
  : > "$harness_dir/continue"
  terminal_poll test ! -e "$harness_dir/stty.stopped" || harness_fail "the command was not continued"
}
# Under --job-control, once stopped: continues it in the background, as bg
# does.
harness_background() {
  : > "$harness_dir/background"
  terminal_poll test ! -e "$harness_dir/background" || harness_fail "the command was not put in the background"
}

# The test's terminal, as scripts/terminal.sh drives it.
harness_screen() { terminal_screen; }
harness_keys() { terminal_keys "$@"; }
harness_terminal() { terminal_device; }

harness_line() {
  harness_screen | sed -n "${1}p"
}

harness_wait_for() {
  terminal_wait_for "$1" || harness_fail "the screen never showed \"$1\""
}

harness_wait_until_gone() {
  terminal_wait_until_gone "$1" || harness_fail "the screen kept showing \"$1\""
}

harness_wait_for_exit() {
  terminal_poll test -s "$harness_dir/status" || harness_fail "the command did not end"
}

harness_status() { cat "$harness_dir/status"; }

harness_expect() { expect_equal "$@"; }

harness_fail() {
  fail "$1"
  echo "screen:" >&2
  harness_screen | sed 's/^/  |/' >&2
  exit 1
}

# The terminal is given back as it was: same settings as before the command.
harness_expect_terminal_restored() {
  harness_expect "$1: terminal settings after the command" \
    "$(cat "$harness_dir/stty.after")" "$(cat "$harness_dir/stty.before")"
}

# --- The terminal's size, and where the window lies on it ---
#
#   harness_resize W H            makes the terminal W columns wide and H
#                                 rows high; waits until its pseudo-terminal
#                                 has that size, which sends the command the
#                                 window-change signal
#   harness_columns TEXT          the display columns TEXT takes
#   harness_within_columns TEXT N the longest start of TEXT within N columns
#   harness_read_window           sets $top and $bottom (rows, from 1), $left
#                                 and $right (columns, from 0) of the
#                                 window's frame, its $title, and the labels
#                                 $run and $quit of its buttons

harness_resize() {
  "${terminal_tmux[@]}" resize-window -t terminal -x "$1" -y "$2"
  terminal_poll harness_has_size "$1" "$2" || harness_fail "the terminal never became $1x$2"
}

harness_has_size() {
  [ "$(stty -F "$(harness_terminal)" size 2>/dev/null)" = "$2 $1" ]
}

harness_columns() {
  printf '%s\n' "$1" | LC_ALL=C.UTF-8 wc -L
}

harness_within_columns() {
  local text=$1 columns=$2 i=0 kept=''
  while [ "$i" -lt "${#text}" ] && [ "$(harness_columns "$kept${text:i:1}")" -le "$columns" ]; do
    kept+=${text:i:1}
    i=$((i + 1))
  done
  printf '%s\n' "$kept"
}

# The measures are set for the caller, which reads the ones it needs.
# shellcheck disable=SC2034
harness_read_window() {
  local line n=0 title_line='┌─*┤ (.*) ├─*┐' buttons_line='│ │ ([^│]*) │  │ ([^│]*) │'
  top='' bottom='' left='' right='' title='' run='' quit=''
  while IFS= read -r line; do
    n=$((n + 1))
    if [ -z "$top" ] && [[ $line =~ $title_line ]]; then
      top=$n title=${BASH_REMATCH[1]}
      left=$(harness_columns "${line%%┌*}")
      right=$(harness_columns "${line%%┐*}")
    elif [[ $line =~ $buttons_line ]]; then
      run=${BASH_REMATCH[1]} quit=${BASH_REMATCH[2]}
    elif [[ $line =~ ^\ *└─*┘ ]]; then
      bottom=$n
    fi
  done < <(harness_screen)
}

# newt's colours show the current row and the focus: the current row of the
# list is white on red while the list has the focus, white on blue while it
# has not; the label of the button in focus is red on white. A test that
# reads them starts setup with NEWT_COLORS_FILE=/dev/null, so that a
# palette of the system cannot change them.
#
#   harness_current_row           the text of the list's current row
#   harness_focus                 "list", or the label of the button in focus

harness_screen_colours() {
  "${terminal_tmux[@]}" capture-pane -p -e -t terminal 2>/dev/null
}

harness_current_row() {
  local line e=$'\e'
  local pattern="│ *$e\\[37m$e\\[4[14]m ([^$e]*)$e"
  while IFS= read -r line; do
    if [[ $line =~ $pattern ]]; then
      printf '%s\n' "${BASH_REMATCH[1]% }"
      return
    fi
  done < <(harness_screen_colours)
}

harness_focus() {
  local screen e=$'\e'
  screen=$(harness_screen_colours)
  local button="$e\\[31m$e\\[47m ([^$e]*) $e" row="│ *$e\\[37m$e\\[41m "
  if [[ $screen =~ $button ]]; then
    printf '%s\n' "${BASH_REMATCH[1]}"
  elif [[ $screen =~ $row ]]; then
    echo list
  fi
}

# --- The processes of the command, and the terminal's state ---
#   harness_pid                   the pid of the command that harness_start
#                                 started (once it runs, e.g. once its menu
#                                 shows); fails unless there is exactly one
#   harness_children PID          the pids of the children of PID
#   harness_pane FORMAT           a tmux format of the terminal, e.g.
#                                 '#{alternate_on}'
#   harness_signal_number NAME    the number of the signal NAME, e.g. TERM

harness_children() {
  ps -o pid= --ppid "$1" | tr -d ' '
}

harness_pid() {
  local wrapper pids
  wrapper=$(harness_pane '#{pane_pid}')
  pids=$(harness_children "$wrapper")
  [ "$(printf '%s\n' "$pids" | grep -c .)" -eq 1 ] ||
    harness_fail "not one command under the wrapper: ${pids:-none}"
  printf '%s\n' "$pids"
}

harness_pane() {
  "${terminal_tmux[@]}" display-message -p -t terminal "$1"
}

harness_signal_number() {
  kill -l "$1"
}
