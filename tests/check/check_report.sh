#!/usr/bin/env bash
# quarvel-check on small description files, one case each: its whole
# report, compared line by line, and its exit status; then its usage.
# Runs in a scratch directory, whose path the reports show as WORK.
#   check_report.sh VERSION     (QUARVEL_CHECK names the program)
set -u
source "$(dirname "$0")/../support/testlib.sh"
source "$(dirname "$0")/expect_report.sh"
check=${QUARVEL_CHECK:?QUARVEL_CHECK must name the quarvel-check under test}
version=${1:?usage: check_report.sh VERSION}
unset LC_ALL LC_MESSAGES LC_CTYPE LC_COLLATE LANGUAGE
export LANG=C.UTF-8
work=$(temporary_directory)
cd "$work" || exit 1

# expect NAME STATUS CONTENT [OPTION...] <<REPORT
# Writes CONTENT (printf %b escapes) to the file NAME and checks it with
# the options (by default in the locale C.UTF-8).
expect() {
  local name=$1 status=$2 content=$3 output actual
  shift 3
  printf '%b' "$content" > "$name"
  output=$("$check" "${@:---locale=C.UTF-8}" "$name" 2>&1)
  actual=$?
  compare_report "$name" "$status" "$actual" "$(cat)" "${output//$work/WORK}"
}


default='domain "setup", directory "/usr/share/locale"'

# --- What becomes of each line ---

expect fields 0 '/bin/true|Label\n|/bin/true|Label|\n/bin/true||Label|\n/bin/true|Label||/opt/locale\n/bin/true|Label|tools|/opt/locale' <<EOF
fields:1: accepted: command "/bin/true", name "Label", $default
fields:2: accepted: command "/bin/true", name "Label", $default
fields:3: accepted: command "/bin/true", name "Label", $default
fields:4: accepted: command "/bin/true", name "Label", domain "/opt/locale", directory "/usr/share/locale"
fields:5: accepted: command "/bin/true", name "Label", domain "tools", directory "/opt/locale"
fields:2: warning: not shown: the name "Label" is also that of fields:1, which stays
fields:3: warning: not shown: the name "Label" is also that of fields:1, which stays
fields:4: warning: not shown: the name "Label" is also that of fields:1, which stays
fields:5: warning: not shown: the name "Label" is also that of fields:1, which stays
menu in the locale C.UTF-8:
row 1: " Label " from fields:1
EOF

expect defaults 0 '/bin/true\n/bin/true |Blank after\n/bin/true --text|Example tool|exampletool\n/bin/true\t-x|Tabbed\n' <<EOF
defaults:1: accepted: command "/bin/true", name "/bin/true", $default
defaults:2: accepted: command "/bin/true ", name "Blank after", $default
defaults:3: accepted: command "/bin/true --text", name "Example tool", domain "exampletool", directory "/usr/share/locale"
defaults:4: accepted: command "/bin/true\\t-x", name "Tabbed", $default
menu in the locale C.UTF-8:
row 1: " /bin/true " from defaults:1
row 2: " Blank after " from defaults:2
row 3: " Example tool " from defaults:3
row 4: " Tabbed " from defaults:4
EOF

# Lines that name no tool leave the status at 0, and are reported only
# with --verbose.
no_tool='# a comment\n\n|||\n   # indented\n\t\n/bin/true|Label # comment|tools\n'
expect no-tool 0 "$no_tool" <<EOF
no-tool:6: accepted: command "/bin/true", name "Label ", $default
menu in the locale C.UTF-8:
row 1: " Label " from no-tool:6
EOF
expect no-tool 0 "$no_tool" --locale=C.UTF-8 --verbose <<EOF
no-tool:1: ignored: no field (empty, a comment or only "|")
no-tool:2: ignored: no field (empty, a comment or only "|")
no-tool:3: ignored: no field (empty, a comment or only "|")
no-tool:4: ignored: only blanks and tabs, no command
no-tool:5: ignored: only blanks and tabs, no command
no-tool:6: accepted: command "/bin/true", name "Label ", $default
menu in the locale C.UTF-8:
row 1: " Label " from no-tool:6
EOF

expect blank-in-front 1 ' /bin/true|Blank\n\t/bin/true|Tab\n   |Only blanks, and a name\n' <<EOF
blank-in-front:1: ignored: the command " /bin/true" begins with a blank or tab
blank-in-front:2: ignored: the command "\\t/bin/true" begins with a blank or tab
blank-in-front:3: ignored: the command "   " begins with a blank or tab
menu in the locale C.UTF-8: empty
EOF

expect not-executable 1 '/nonexistent/tool|Missing\n/etc/passwd|Not a program\n/etc/passwd --x|With arguments\n/nonexistent/tool --x|Missing too\n' <<EOF
not-executable:1: ignored: "/nonexistent/tool" is not executable: No such file or directory
not-executable:2: ignored: "/etc/passwd" is not executable: Permission denied
not-executable:3: ignored: neither "/etc/passwd --x" nor its program part "/etc/passwd" is executable: Permission denied
not-executable:4: ignored: neither "/nonexistent/tool --x" nor its program part "/nonexistent/tool" is executable: No such file or directory
menu in the locale C.UTF-8: empty
EOF

# Tested from the working directory, never along PATH.
mkdir bin
printf '#!/bin/sh\n' > bin/tool
chmod 755 bin/tool
expect relative 1 'bin/tool --x|Relative\ntrue|On the search path only\n./bin/tool|Dotted\n' <<EOF
relative:1: accepted: command "bin/tool --x", name "Relative", $default
relative:1: warning: "bin/tool" is a relative path: setup tests it from the directory it is started in
relative:2: ignored: "true" is not executable: No such file or directory
relative:2: warning: "true" is a relative path: setup tests it from the directory it is started in
relative:3: accepted: command "./bin/tool", name "Dotted", $default
relative:3: warning: "./bin/tool" is a relative path: setup tests it from the directory it is started in
menu in the locale C.UTF-8:
row 1: " Dotted " from relative:3
row 2: " Relative " from relative:1
EOF

expect surprises 0 '/bin/true|Five|tools|/opt/locale|fifth\n/bin/true|Six|tools|/opt/locale|5|6\n/bin/true|Moved|setup|/opt/locale\n/bin/true|Kept|setup|/usr/share/locale\n' <<EOF
surprises:1: accepted: command "/bin/true", name "Five", domain "tools", directory "/opt/locale"
surprises:1: warning: 5 fields: those after the fourth are ignored
surprises:2: accepted: command "/bin/true", name "Six", domain "tools", directory "/opt/locale"
surprises:2: warning: 6 fields: those after the fourth are ignored
surprises:3: accepted: command "/bin/true", name "Moved", domain "setup", directory "/opt/locale"
surprises:3: warning: the domain "setup" with the directory "/opt/locale": setup looks up its own texts there too
surprises:4: accepted: command "/bin/true", name "Kept", $default
menu in the locale C.UTF-8:
row 1: " Five " from surprises:1
row 2: " Kept " from surprises:4
row 3: " Moved " from surprises:3
row 4: " Six " from surprises:2
EOF

expect line-ends 0 '/bin/true|CR LF\r\n/bin/true|Cut at CR\rjunk|more\n/bin/true|Lab\0el|tools\n\0/bin/true|After a NUL\n/bin/true|No line feed' --locale=C.UTF-8 --verbose <<EOF
line-ends:1: accepted: command "/bin/true", name "CR LF", $default
line-ends:2: accepted: command "/bin/true", name "Cut at CR", $default
line-ends:3: accepted: command "/bin/true", name "Lab", $default
line-ends:4: ignored: no field (empty, a comment or only "|")
line-ends:5: accepted: command "/bin/true", name "No line feed", $default
menu in the locale C.UTF-8:
row 1: " CR LF " from line-ends:1
row 2: " Cut at CR " from line-ends:2
row 3: " Lab " from line-ends:3
row 4: " No line feed " from line-ends:5
EOF

# A line of more than 2047 bytes is read in pieces, each at its column; a
# comment or a cut at CR hides the rest of its line, however long.
long=$(printf 'n%.0s' {1..2037})
padding=$(printf '|%.0s' {1..2100})
expect long-lines 1 "/bin/true|$long/bin/true|Second piece\n/bin/true|$long$padding/etc/passwd|Third\n#$padding/bin/true|Ghost\n/bin/true|Cut\\r$padding/bin/true|Ghost\n" --locale=C.UTF-8 --verbose <<EOF
long-lines:1: accepted: command "/bin/true", name "$long", $default
long-lines:1:2048: warning: the line goes on past 2047 bytes: setup reads this piece as a line of its own
long-lines:1:2048: accepted: command "/bin/true", name "Second piece", $default
long-lines:2: accepted: command "/bin/true", name "$long", $default
long-lines:2:2048: warning: the line goes on past 2047 bytes: setup reads this piece as a line of its own
long-lines:2:2048: ignored: no field (empty, a comment or only "|")
long-lines:2:4095: warning: the line goes on past 2047 bytes: setup reads this piece as a line of its own
long-lines:2:4095: ignored: "/etc/passwd" is not executable: Permission denied
long-lines:3: ignored: no field (empty, a comment or only "|")
long-lines:4: accepted: command "/bin/true", name "Cut", $default
long-lines:2: warning: not shown: the name "$long" is also that of long-lines:1, which stays
menu in the locale C.UTF-8:
row 1: " Cut " from long-lines:4
row 2: " Second piece " from long-lines:1:2048
row 3: " $long " from long-lines:1
EOF

# --- Repeated names: the entry of the file name that collates first stays ---

printf '/bin/true|Network\n/bin/true|Other\n' > zz-network
printf '/bin/sh|Network\n/bin/sh| Network\n' > aa-network
expect_run "repeated names" 0 "$check" --locale=C.UTF-8 zz-network aa-network <<EOF
zz-network:1: accepted: command "/bin/true", name "Network", $default
zz-network:2: accepted: command "/bin/true", name "Other", $default
aa-network:1: accepted: command "/bin/sh", name "Network", $default
aa-network:2: accepted: command "/bin/sh", name " Network", $default
zz-network:1: warning: not shown: the name "Network" is also that of aa-network:1, which stays
menu in the locale C.UTF-8:
row 1: " Network " from aa-network:2
row 2: " Network " from aa-network:1
row 3: " Other " from zz-network:2
EOF

# --- Files passed over, each alone in a directory ---

# expect_entry NAME STATUS MAKER... <<REPORT: checks the directory NAME
# after running the maker in it.
expect_entry() {
  local name=$1 status=$2 output actual
  shift 2
  mkdir "$name"
  (cd "$name" && "$@")
  output=$("$check" --locale=C.UTF-8 "$name/" 2>&1)
  actual=$?
  compare_report "$name" "$status" "$actual" "$(cat)" "${output//$work/WORK}"
}

line='/bin/true|Label\n'
for mark in .rpmorig .rpmsave .rpmnew .dpkg-old .dpkg-dist .dpkg-new .dpkg-tmp .dpkg-bak \
  .ucf-old .ucf-dist .ucf-new '!' '~' '#'; do
  expect_entry "mark$mark" 0 eval "printf '$line' > 'tool${mark}.1'" <<EOF
mark$mark/tool$mark.1: passed over: the name contains "$mark"
menu in the locale C.UTF-8: empty
EOF
done
expect_entry hidden 0 eval "printf '$line' > .tools" <<EOF
hidden/.tools: passed over: the name begins with a dot
menu in the locale C.UTF-8: empty
EOF
expect_entry empty 0 true <<EOF
menu in the locale C.UTF-8: empty
EOF
expect_entry not-a-mark 0 eval "printf '$line' > TOOL.DPKG-OLD" <<EOF
not-a-mark/TOOL.DPKG-OLD:1: accepted: command "/bin/true", name "Label", $default
menu in the locale C.UTF-8:
row 1: " Label " from not-a-mark/TOOL.DPKG-OLD:1
EOF
expect_entry subdirectory 1 mkdir tools <<EOF
subdirectory/tools: passed over: a directory, not a regular file
menu in the locale C.UTF-8: empty
EOF
expect_entry fifo 1 mkfifo tools <<EOF
fifo/tools: passed over: a FIFO, not a regular file
menu in the locale C.UTF-8: empty
EOF
expect_entry device 1 ln -s /dev/null tools <<EOF
device/tools: passed over: a device, not a regular file
menu in the locale C.UTF-8: empty
EOF
expect_entry dangling-link 1 ln -s missing tools <<EOF
dangling-link/tools: passed over: cannot be opened: No such file or directory
menu in the locale C.UTF-8: empty
EOF
# A process's memory would open and fail to read; the kernel's files are
# passed over before anything opens them.
expect_entry proc-file 1 ln -s /proc/self/mem tools <<EOF
proc-file/tools: passed over: on a file system that the kernel makes up (proc, sysfs and the like)
menu in the locale C.UTF-8: empty
EOF
# A "regular file" of the kernel's that would be read for ever.
expect_entry pagemap 1 ln -s /proc/self/pagemap tools <<EOF
pagemap/tools: passed over: on a file system that the kernel makes up (proc, sysfs and the like)
menu in the locale C.UTF-8: empty
EOF
expect_entry socket 1 tmux -S tools -f /dev/null new-session -d 'sleep 60' <<EOF
socket/tools: passed over: not a regular file
menu in the locale C.UTF-8: empty
EOF
tmux -S socket/tools kill-server 2>/dev/null
# Outside the drop-in directories owner and mode are not judged: the
# file is judged as it will be once installed root:root 0644.
expect_entry open-to-all 0 eval "printf '$line' > tools && chmod 666 tools" <<EOF
open-to-all/tools:1: accepted: command "/bin/true", name "Label", $default
menu in the locale C.UTF-8:
row 1: " Label " from open-to-all/tools:1
EOF

expect_run "missing operand" 1 "$check" --locale=C.UTF-8 missing <<EOF
missing: passed over: cannot be opened: No such file or directory
menu in the locale C.UTF-8: empty
EOF

# A sparse file of 20 GB is passed over at once, as setup passes it over.
printf '/bin/true|Before a hole\n' > sparse && truncate -s 20G sparse
expect_run "sparse 20 GB" 1 "$check" --locale=C.UTF-8 sparse <<EOF
sparse: passed over: larger than 1048576 bytes
menu in the locale C.UTF-8: empty
EOF
rm -f sparse

# --- Memory: what is held grows with the menu, not with the report ---

# Fifty files of a million bytes each, within the size limit of one.
fifty_megabytes() { # LINE-OF-99-BYTES
  rm -rf big && mkdir big || return
  yes "$1" | head -c 1000000 > big/1
  for part in {2..50}; do cp big/1 "big/$part"; done
}
# A limit on the address space that the report of 50 MB of comments stays
# within, and that 50 MB of accepted lines cannot: the one must end as
# usual, the other with a clear message and status 2, neither abort.
limit=--as=150000000
if [ -n "${ASAN_OPTIONS:-}" ]; then
  echo "memory under a limit: not checked; the sanitizer runtime reserves more address space" >&2
else
  fifty_megabytes "# $(printf 'c%.0s' {1..97})"
  prlimit "$limit" "$check" --locale=C.UTF-8 big > /dev/null 2> big.err
  status=$?
  [ "$status" = 0 ] || fail "comments under $limit: status $status: $(head -c 300 big.err)"
  fifty_megabytes "/bin/true|Tool $(printf 'n%.0s' {1..84})"
  prlimit "$limit" "$check" --locale=C.UTF-8 big > /dev/null 2> big.err
  status=$?
  [ "$status" = 2 ] || fail "accepted lines under $limit: status $status, expected 2"
  [ "$(cat big.err)" = "quarvel-check: out of memory: the report is cut short" ] ||
    fail "accepted lines under $limit: $(head -c 300 big.err)"
  rm -rf big big.err
fi

# --- Usage ---

usage_head="Usage: quarvel-check [OPTION...] [FILE|DIRECTORY...]"
for option in --help -h --he; do
  output=$("$check" "$option")
  status=$?
  [ "$status" = 0 ] || fail "$option: status $status"
  [ "$(head -n 1 <<<"$output")" = "$usage_head" ] || fail "$option: the help begins: $(head -n 1 <<<"$output")"
done
for option in --version -V; do
  expect_run "$option" 0 "$check" "$option" <<EOF
quarvel-check (quarvel) $version
EOF
done

# The option parser names the program one way, however it was called.
as_named() { (exec -a ./check/quarvel-check "$check" "$@"); }
into_full_disk() { "$check" "$@" > /dev/full; }
hint="Try 'quarvel-check --help' for more information."
expect_run "unknown option" 2 as_named --bogus <<EOF
quarvel-check: unrecognized option '--bogus'
$hint
EOF
expect_run "unknown option, by its path" 2 "$check" --bogus <<EOF
quarvel-check: unrecognized option '--bogus'
$hint
EOF
expect_run "missing locale" 2 as_named --locale <<EOF
quarvel-check: option '--locale' requires an argument
$hint
EOF
expect_run "unknown locale" 2 "$check" --locale=xx_NOWHERE.UTF-8 <<EOF
quarvel-check: the locale "xx_NOWHERE.UTF-8" is not available
$hint
EOF
expect_run "full disk" 2 into_full_disk --locale=C.UTF-8 fields <<EOF
quarvel-check: write error: No space left on device
EOF
