#!/usr/bin/env bash
# vembrel against xxd -i and against the limit, the time cat takes to push
# vembrel's precomputed output to the same sink, on one 64 MiB random input:
# with output to /dev/null, into a regular file and through a pipe into
# wc -c. Each figure is the median of the runs, less the median time that
# starting a process takes with the same redirections (true for the
# command), so that the cost of the timing itself is not in it. Prints the
# medians, the ratios and whether each goal is met; then, where hyperfine
# is found, its timing of vembrel and xxd -i into /dev/null in the same
# rounds, which must agree with this one within 10 %.
#
#   bench/vembrel.sh BUILD_DIR
#
# BENCH_REPETITIONS (default 9) runs of vembrel and cat per sink, and
# BENCH_XXD_REPETITIONS (default 3) of the much slower xxd -i.
set -euo pipefail
export LC_ALL=C

build_dir=${1:?usage: bench/vembrel.sh BUILD_DIR}
vembrel=$build_dir/vembrel/vembrel
repetitions=${BENCH_REPETITIONS:-9}
xxd_repetitions=${BENCH_XXD_REPETITIONS:-3}
input_mib=64

[ -x "$vembrel" ] || { echo "vembrel.sh: no $vembrel; build first" >&2; exit 1; }
command -v xxd > /dev/null || { echo "vembrel.sh: xxd is missing (Debian package xxd)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/vembrel-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
input=$work/input
output=$work/output
head -c "$((input_mib * 1024 * 1024))" /dev/urandom > "$input"
"$vembrel" blob < "$input" > "$output"
output_size=$(stat -c %s "$output")
expected_size=$((6 * input_mib * 1024 * 1024 + 76 + 4))
if [ "$output_size" -ne "$expected_size" ]; then
  echo "vembrel.sh: vembrel wrote $output_size bytes, not $expected_size" >&2
  exit 1
fi

# The command line of each contender, with SINK standing for the sink.
declare -A command=(
  [vembrel]="\"\$vembrel\" blob < \"\$input\" SINK"
  [xxd]="xxd -i < \"\$input\" SINK"
  [limit]="cat \"\$output\" SINK"
  [start]="true < \"\$input\" SINK"
)
declare -A sink=(
  [null]="> /dev/null"
  [file]="> \"\$work/sink\""
  [pipe]="| wc -c > \"\$work/count\""
)
contenders=(vembrel xxd limit start)
sinks=(null file pipe)

source "$(dirname "${BASH_SOURCE[0]}")/timing.bash"

# One run of a command line into /dev/null timed from outside by
# hyperfine, which takes off the start of its shell.
export vembrel input
outside_time() {
  hyperfine --style none --runs 1 --export-csv "$work/hyperfine.csv" "$1" > /dev/null 2>&1
  awk -F, 'NR == 2 { print $4 }' "$work/hyperfine.csv"
}
outside=0
command -v hyperfine > /dev/null && outside=1

# Repetitions go round the contenders in turn, so that a slow moment of the
# machine hits all of them alike; the first round warms the caches. After
# each run of vembrel and xxd -i into /dev/null, hyperfine times the same.
declare -A times=() outside_times=()
for ((round = 0; round <= repetitions; ++round)); do
  for s in "${sinks[@]}"; do
    for c in "${contenders[@]}"; do
      if [ "$c" = xxd ] && { [ "$round" -eq 0 ] || [ "$round" -gt "$xxd_repetitions" ]; }; then
        continue
      fi
      line=${command[$c]/SINK/${sink[$s]}}
      # true is a shell builtin; the program is what the others start.
      [ "$c" != start ] || line=/bin/$line
      # The output of the run before is not truncated on the clock.
      rm -f "$work/sink"
      t=$(time_of "$line")
      if [ "$round" -gt 0 ]; then
        times[$c,$s]+="$t "
        if [ "$outside" = 1 ] && [ "$s" = null ] && { [ "$c" = vembrel ] || [ "$c" = xxd ]; }; then
          outside_times[$c]+="$(outside_time "${command[$c]/SINK/${sink[$s]}}") "
        fi
      fi
      if [ "$s" = pipe ] && [ "$c" != xxd ] && [ "$c" != start ] \
        && [ "$(cat "$work/count")" -ne "$output_size" ]; then
        echo "vembrel.sh: $c gave $(cat "$work/count") bytes through the pipe" >&2
        exit 1
      fi
    done
  done
done

declare -A med=() start=()
for s in "${sinks[@]}"; do
  start[$s]=$(median <<< "${times[start,$s]}")
done
for key in "${!times[@]}"; do
  [[ $key != start,* ]] || continue
  med[$key]=$(median <<< "${times[$key]}" | awk -v start="${start[${key#*,}]}" '{ printf "%.6f\n", $1 - start }')
done

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
# Prints the verdict on "value OP goal".
verdict() { awk -v v="$1" -v g="$3" -v op="$2" 'BEGIN { ok = (op == ">=") ? v >= g : v <= g; print ok ? "met" : "NOT met" }'; }

printf 'input: %d MiB of random bytes; output: %d bytes of array text\n' "$input_mib" "$output_size"
printf 'medians of %d runs (xxd -i: %d), wall time in seconds, less the start of a process\n' \
  "$repetitions" "$xxd_repetitions"
printf '(true with the same redirections: %.4f s into /dev/null, %.4f s into a file, %.4f s into the pipe)\n\n' \
  "${start[null]}" "${start[file]}" "${start[pipe]}"
printf '%-16s %10s %10s %12s\n' sink vembrel 'xxd -i' 'limit (cat)'
printf '%-16s %10.4f %10.4f %12.4f\n' /dev/null "${med[vembrel,null]}" "${med[xxd,null]}" "${med[limit,null]}"
printf '%-16s %10.4f %10.4f %12.4f\n' 'regular file' "${med[vembrel,file]}" "${med[xxd,file]}" "${med[limit,file]}"
printf '%-16s %10.4f %10.4f %12.4f\n' 'pipe to wc -c' "${med[vembrel,pipe]}" "${med[xxd,pipe]}" "${med[limit,pipe]}"
echo

speedup=$(ratio "${med[xxd,null]}" "${med[vembrel,null]}")
null_ratio=$(ratio "${med[vembrel,null]}" "${med[limit,null]}")
pipe_ratio=$(ratio "${med[vembrel,pipe]}" "${med[limit,pipe]}")
pipe_speedup=$(ratio "${med[xxd,pipe]}" "${med[vembrel,pipe]}")
printf '/dev/null: vembrel is %sx faster than xxd -i (goal >= 100x): %s\n' "$speedup" "$(verdict "$speedup" '>=' 100)"
printf '/dev/null: vembrel takes %sx the limit (goal <= 1.5x): %s\n' "$null_ratio" "$(verdict "$null_ratio" '<=' 1.5)"
printf 'pipe:      vembrel takes %sx the limit (goal <= 1.2x): %s\n' "$pipe_ratio" "$(verdict "$pipe_ratio" '<=' 1.2)"
printf 'pipe:      vembrel is %sx faster than xxd -i (no goal)\n' "$pipe_speedup"
file_ratio=$(ratio "${med[vembrel,file]}" "${med[limit,file]}")
printf 'file:      vembrel takes %sx the limit (no goal)\n' "$file_ratio"

# The same command lines timed from outside by hyperfine, in the same
# rounds; this benchmark's figures must agree with its within 10 %.
if [ "$outside" = 0 ]; then
  echo "hyperfine is missing (Debian package hyperfine): no outside timing"
  exit 0
fi
outside_vembrel=$(median <<< "${outside_times[vembrel]}")
outside_xxd=$(median <<< "${outside_times[xxd]}")
outside_speedup=$(ratio "$outside_xxd" "$outside_vembrel")
echo
printf 'hyperfine, /dev/null: vembrel %.4f s, xxd -i %.4f s: vembrel is %sx faster than xxd -i\n' \
  "$outside_vembrel" "$outside_xxd" "$outside_speedup"
# Prints how far this benchmark's figure lies from hyperfine's, both shown
# in the printf format FORMAT.
agreement() {
  local what=$1 format=$2 inside=$3 outside=$4 difference
  difference=$(awk -v a="$inside" -v b="$outside" 'BEGIN { printf "%+.1f", (a - b) / b * 100 }')
  # shellcheck disable=SC2059 # the format is the caller's
  printf "agreement, %s: this benchmark $format, hyperfine $format: %s%% (goal within 10%%): %s\n" \
    "$what" "$inside" "$outside" "$difference" "$(verdict "${difference#[+-]}" '<=' 10)"
}
agreement "vembrel's time" '%.4f s' "${med[vembrel,null]}" "$outside_vembrel"
agreement "xxd -i's time" '%.4f s' "${med[xxd,null]}" "$outside_xxd"
agreement "the speed-up" '%.2fx' "$speedup" "$outside_speedup"
