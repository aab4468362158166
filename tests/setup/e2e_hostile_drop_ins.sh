#!/usr/bin/env bash
# Hostile entries in a drop-in directory, each alone and then all together:
# the menu still comes up within a time limit, lists every good tool,
# shows nothing of what must be passed over, and quits with status 0.
source "$(dirname "$0")/../support/harness.sh"
harness_begin "$@"

# Seconds allowed to reach the menu: catches a hang, it is no speed goal.
terminal_timeout=20

# setup runs without the capabilities that let root read any file, so that
# a file of mode 000 is unreadable to it as to anyone else.
no_override=(setpriv '--inh-caps=-dac_override,-dac_read_search'
  '--bounding-set=-dac_override,-dac_read_search')

# Each case: its name, then the labels it adds to the menu and the labels
# that must stay off the screen, both separated by ";".
cases=(
  fifo                ""                                 ""
  device              ""                                 ""
  subdirectory        ""                                 "In a subdirectory"
  dangling-link       ""                                 ""
  link-loop           ""                                 ""
  unreadable          ""                                 "Unreadable"
  read-error          ""                                 ""
  100-mb-file         ""                                 "Inside 100 MB;After 100 MB"
  sparse-20-gb        ""                                 "Before a hole"
  1-mb-line           "After a long line;xxxxxxxxxxxxxx" ""
  nul-bytes           "Before a NUL"                     "After a NUL;Behind a NUL"
  invalid-utf-8       "Bad "                             ""
  cr-without-lf       "Carriage"                         "junk;After CR"
  10000-files         "Many files"                       ""
  linked-directory    ""                                 ""
)

# Makers of the hostile entries, one per case, in the directory $1.
make_fifo() { mkfifo "$1/fifo"; }
make_device() { ln -s /dev/zero "$1/zero"; }
make_subdirectory() {
  mkdir "$1/subdir"
  echo "/bin/true|In a subdirectory" > "$1/subdir/tools"
}
make_dangling-link() { ln -s "$1/missing" "$1/dangling"; }
make_link-loop() { ln -s loop-b "$1/loop-a" && ln -s loop-a "$1/loop-b"; }
make_unreadable() {
  echo "/bin/true|Unreadable" > "$1/unreadable"
  chmod 000 "$1/unreadable"
}
# Opens, but reading at offset 0 of a process's memory fails with EIO.
make_read-error() { ln -s /proc/self/mem "$1/memory"; }
# 100 MB of comment lines, with a tool line inside a comment and one after:
# larger than a description file may be, it is passed over whole.
make_100-mb-file() {
  yes '# a comment line: /bin/true|Inside 100 MB' | head -c 100M > "$1/big"
  printf '\n/bin/true|After 100 MB\n' >> "$1/big"
}
# A file of 20 GB that is all hole but its first line: passed over at once.
make_sparse-20-gb() {
  printf '/bin/true|Before a hole\n' > "$1/sparse"
  truncate -s 20G "$1/sparse"
}
# Read in pieces of 2047 bytes: the first names a tool with a long name.
# Just within the size limit of a description file, 1 MiB.
make_1-mb-line() {
  {
    printf '/bin/true|'
    head -c 1000K /dev/zero | tr '\0' x
    printf '\n/bin/true|After a long line\n'
  } > "$1/long-line"
}
make_nul-bytes() {
  printf '/bin/true|Before a NUL\0/bin/true|After a NUL\n\0/bin/true|Behind a NUL\n' > "$1/nul"
}
# A stray byte, a lone continuation byte, a cut-off sequence, an overlong
# encoding and a surrogate.
make_invalid-utf-8() {
  printf '/bin/true|Bad \xff \x80 \xe0\xa4 \xc0\xaf \xed\xa0\x80 UTF-8 name\n' > "$1/bad-utf-8"
}
make_cr-without-lf() {
  printf '/bin/true|Carriage\rjunk|more\r/bin/true|After CR\r' > "$1/carriage"
}
make_10000-files() {
  local n
  for ((n = 0; n < 10000; n++)); do
    echo "/bin/true $n|Many files" > "$1/many-$n"
  done
}
# Nothing inside: the directory itself is reached through a link.
make_linked-directory() { :; }

good=("Alpha tool" "Beta tool" "Gamma tool" "Delta tool")
etc=$harness_dir/etc
usr=$harness_dir/usr
mkdir -p "$usr"
echo "$(harness_tool delta)|Delta tool" > "$usr/delta"

# Runs setup on $etc, holding the good tools and what the makers named
# (all of $2), and checks the screen.
run_case() {
  local name=$1 makers=$2 shows=$3 hides=$4 maker label
  rm -rf "$etc"
  mkdir "$etc"
  echo "$(harness_tool alpha)|Alpha tool" > "$etc/alpha"
  printf '%s|Beta tool\n%s|Gamma tool\n' "$(harness_tool beta)" "$(harness_tool gamma)" > "$etc/beta"
  for maker in $makers; do
    "make_$maker" "$etc"
  done
  if [[ " $makers " == *" linked-directory "* ]]; then
    harness_drop_ins "" "$usr"
    private_mounts_link "$harness_etc" "$etc" || harness_fail "$name: cannot link $harness_etc"
  else
    harness_drop_ins "$etc" "$usr"
  fi

  local start=$EPOCHREALTIME
  harness_start "${no_override[@]}" env -u LC_ALL -u LANGUAGE LANG=C.UTF-8 "$SETUP_BINARY"
  terminal_wait_for "Choose a Tool" ||
    harness_fail "$name: no menu within $terminal_timeout s"
  awk -v name="$name" -v s="$start" -v e="$EPOCHREALTIME" \
    'BEGIN { printf "%s: menu after %.1f s\n", name, e - s }'

  IFS=';' read -ra shows <<< "$shows"
  IFS=';' read -ra hides <<< "$hides"
  # A good tool's row stands whole inside the window's frame.
  for label in "${good[@]}"; do
    harness_expect "$name: framed rows of \"$label\"" "$(harness_screen | grep -c "│ *$label *│")" 1
  done
  for label in "${shows[@]}"; do
    harness_expect "$name: rows showing \"$label\"" "$(harness_screen | grep -cF -- "$label")" 1
  done
  for label in "${hides[@]}"; do
    harness_expect "$name: rows showing \"$label\"" "$(harness_screen | grep -cF -- "$label")" 0
  done
  harness_keys Tab Tab Enter
  harness_wait_for_exit
  harness_expect "$name: status" "$(harness_status)" 0
}

all_makers='' all_shows='' all_hides=''
for ((i = 0; i < ${#cases[@]}; i += 3)); do
  run_case "${cases[i]}" "${cases[i]}" "${cases[i + 1]}" "${cases[i + 2]}"
  all_makers+=" ${cases[i]}"
  all_shows+="${cases[i + 1]:+;${cases[i + 1]}}"
  all_hides+="${cases[i + 2]:+;${cases[i + 2]}}"
done
run_case "all together" "$all_makers" "${all_shows#;}" "${all_hides#;}"
