# Bash library: drives a program in a detached tmux terminal of 80x24.
#
# Used by the terminal tests of setup and by its demo. Waiting is by
# polling with a time-out, never by fixed pauses.
#
#   terminal_start SOCKET CMD [ARG...]
#                                 ends the terminal before, if any, and runs
#                                 CMD in a new one, served through the tmux
#                                 socket SOCKET
#   terminal_keys KEY...          types keys (tmux send-keys names)
#   terminal_screen               prints the screen, one line per row
#   terminal_device               the terminal's device, e.g. /dev/pts/3
#   terminal_poll CMD [ARG...]    polls until the command CMD succeeds;
#                                 false after $terminal_timeout seconds
#   terminal_shows TEXT           true when the screen shows TEXT
#   terminal_hides TEXT           true when it does not
#   terminal_wait_for TEXT        polls until the screen shows TEXT
#   terminal_wait_until_gone TEXT polls until the screen no longer shows TEXT
#   terminal_end                  ends the terminal and what runs in it
#   $terminal_timeout             seconds that polling allows, 15 at first

terminal_timeout=15
# The tmux command line of the current terminal; none yet, so that
# terminal_end and terminal_screen do nothing.
terminal_tmux=(true)

terminal_start() {
  local socket=$1
  shift
  terminal_end
  terminal_tmux=(tmux -S "$socket" -f /dev/null)
  "${terminal_tmux[@]}" new-session -d -s terminal -x 80 -y 24 -- "$@"
}

terminal_end() {
  "${terminal_tmux[@]}" kill-server 2>/dev/null || true
}

terminal_keys() {
  "${terminal_tmux[@]}" send-keys -t terminal "$@"
}

terminal_screen() {
  "${terminal_tmux[@]}" capture-pane -p -t terminal 2>/dev/null
}

terminal_device() {
  "${terminal_tmux[@]}" display-message -p -t terminal '#{pane_tty}'
}

terminal_poll() {
  local deadline=$((SECONDS + terminal_timeout))
  until "$@"; do
    [ "$SECONDS" -ge "$deadline" ] && return 1
    sleep 0.05
  done
}

terminal_shows() { terminal_screen | grep -qF -- "$1"; }
terminal_hides() { ! terminal_screen | grep -qF -- "$1"; }

terminal_wait_for() { terminal_poll terminal_shows "$1"; }
terminal_wait_until_gone() { terminal_poll terminal_hides "$1"; }
