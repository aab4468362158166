#!/usr/bin/env bash
# No usable tool description: the empty-catalogue error, status 1, and the
# terminal left as it was.
source "$(dirname "$0")/../support/harness.sh"
harness_begin "$@"

message=$'\nERROR - No tool descriptions found in /etc/quarvel.d or /usr/share/quarvel/quarvel.d.\n'
err=$harness_dir/stderr
out=$harness_dir/stdout
empty=$harness_dir/empty-dir
skipped=$harness_dir/skipped
mkdir -p "$empty" "$skipped"
tool=$(harness_tool never)
printf '%s|hidden\n' "$tool" > "$skipped/.hidden"
printf '%s|backup\n' "$tool" > "$skipped/tools~"
printf '%s|left by the package manager\n' "$tool" > "$skipped/tools.rpmnew"
printf '# only comments\n\n|||\n %s|blank in front\n/nonexistent|missing\n' "$tool" > "$skipped/tools"
mkfifo "$skipped/fifo"

# Each case: the directory behind /etc/quarvel.d, the one behind
# /usr/share/quarvel/quarvel.d ("" for none).
cases=(
  "" ""
  "$empty" "$empty"
  "$skipped" ""
  "" "$skipped"
)
for ((i = 0; i < ${#cases[@]}; i += 2)); do
  case_name="case $((i / 2 + 1))"
  harness_drop_ins "${cases[i]}" "${cases[i + 1]}"

  harness_start --stderr "$err" "$SETUP_BINARY"
  harness_wait_for_exit
  harness_expect "$case_name: status" "$(harness_status)" 1
  harness_expect "$case_name: standard error" "$(cat "$err"; echo .)" "$message."
  harness_expect_terminal_restored "$case_name"
  harness_wait_for "command ended"
  harness_expect "$case_name: screen" "$(harness_screen | grep -v '^$')" "command ended"

  status=0
  "$SETUP_BINARY" >"$out" 2>"$err" </dev/null || status=$?
  harness_expect "$case_name: status without a terminal" "$status" 1
  harness_expect "$case_name: standard output" "$(wc -c <"$out")" 0
  harness_expect "$case_name: standard error without a terminal" "$(cat "$err"; echo .)" "$message."
done
harness_expect "tools run" "$(cat "$harness_log")" ""
