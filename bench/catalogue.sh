#!/usr/bin/env bash
# The tool catalogue of setup, gathered and prepared from one drop-in
# directory of 10,000 description files of 5 lines each, against the time
# cat takes to read the same files. Every line names /bin/true with
# arguments, so every line is tested and accepted. Prints the medians, the
# time per entry and the ratio. Then prepares 10,000 pairs of equal names
# beside 20,000 different names: removing the repeats must not make
# preparing grow faster than the catalogue.
#
#   bench/catalogue.sh BUILD_DIR
#
# Last, the peak memory of quarvel-check on 50 MB of description lines,
# against what setup's gathering and preparing of the same catalogue
# needs: the check holds the accepted lines and where each stands, never
# its report.
#
# BENCH_REPETITIONS (default 9) runs of each; BENCH_LOCALE (default
# C.UTF-8) is the locale the catalogue is translated and sorted in.
# setup reads only root's files in directories that are root's alone all
# the way up, so this runs as root, under BENCH_TRUSTED_DIR (default /run).
set -euo pipefail
export LC_ALL=C

build_dir=${1:?usage: bench/catalogue.sh BUILD_DIR}
bench=$build_dir/bench/catalogue_bench
repetitions=${BENCH_REPETITIONS:-9}
locale=${BENCH_LOCALE:-C.UTF-8}
files=10000
lines=5
entries=$((files * lines))

check=$build_dir/check/quarvel-check
[ -x "$bench" ] || { echo "catalogue.sh: no $bench; build first" >&2; exit 1; }
[ "$(id -u)" = 0 ] || { echo "catalogue.sh: setup reads only root's files: run as root" >&2; exit 1; }

work=$(mktemp -d "${BENCH_TRUSTED_DIR:-/run}/catalogue-bench.XXXXXX")
chmod 755 "$work"
trap 'rm -rf "$work"' EXIT
dir=$work/quarvel.d
mkdir "$dir"
awk -v dir="$dir" -v files="$files" -v lines="$lines" 'BEGIN {
  for (f = 0; f < files; f++) {
    file = sprintf("%s/tool-%05d", dir, f)
    for (l = 1; l <= lines; l++)
      printf "/bin/true --file %d --line %d|Tool %05d, line %d\n", f, l, f, l > file
    close(file)
  }
}'
bytes=$(cat "$dir"/* | wc -c)

source "$(dirname "${BASH_SOURCE[0]}")/timing.bash"

# The two contenders, timed by name.
run_catalogue() { LC_ALL=$locale "$bench" "$dir" > "$work/report"; }
run_cat() { cat "$dir"/* > /dev/null; }

# The two take turns, so that a slow moment of the machine hits both
# alike; the first round warms the caches.
catalogue_times='' cat_times='' gather_times='' prepare_times=''
for ((round = 0; round <= repetitions; ++round)); do
  t=$(time_of run_catalogue)
  read -r gathered prepared gather prepare < "$work/report"
  if [ "$gathered" -ne "$entries" ] || [ "$prepared" -ne "$entries" ]; then
    echo "catalogue.sh: gathered $gathered and kept $prepared entries, not $entries" >&2
    exit 1
  fi
  c=$(time_of run_cat)
  if [ "$round" -gt 0 ]; then
    catalogue_times+="$t " cat_times+="$c "
    gather_times+="$gather " prepare_times+="$prepare "
  fi
done

catalogue=$(median <<< "$catalogue_times")
cat_time=$(median <<< "$cat_times")
gather=$(median <<< "$gather_times")
prepare=$(median <<< "$prepare_times")
per_entry() { awk -v t="$1" -v n="$entries" 'BEGIN { printf "%.2f", t / n * 1e6 }'; }

printf 'input: %d description files of %d lines, %d entries, %d bytes; locale %s\n' \
  "$files" "$lines" "$entries" "$bytes" "$locale"
printf 'medians of %d runs, wall time\n\n' "$repetitions"
printf '%-28s %10s %16s\n' '' seconds 'per entry (us)'
printf '%-28s %10.4f %16s\n' 'gather and prepare' "$catalogue" "$(per_entry "$catalogue")"
printf '%-28s %10.4f %16s\n' '  of which gather' "$gather" "$(per_entry "$gather")"
printf '%-28s %10.4f %16s\n' '  of which prepare' "$prepare" "$(per_entry "$prepare")"
printf '%-28s %10.4f %16s\n' 'cat of the same files' "$cat_time" "$(per_entry "$cat_time")"
echo
printf 'gathering and preparing takes %sx the time cat needs (no goal)\n' \
  "$(awk -v a="$catalogue" -v b="$cat_time" 'BEGIN { printf "%.2f", a / b }')"

# Pairs of equal names against as many different names, 2 lines a file.
make_pairs() {
  mkdir "$2"
  awk -v dir="$2" -v files="$files" -v same="$1" 'BEGIN {
    for (f = 0; f < files; f++) {
      file = sprintf("%s/tool-%05d", dir, f)
      for (l = 1; l <= 2; l++)
        printf "/bin/true|Tool %05d%s\n", f, same ? "" : ", line " l > file
      close(file)
    }
  }'
}
make_pairs 1 "$work/pairs"
make_pairs 0 "$work/different"
pairs_times='' different_times=''
for ((round = 0; round <= repetitions; ++round)); do
  LC_ALL=$locale "$bench" "$work/pairs" > "$work/report"
  read -r gathered prepared gather pairs < "$work/report"
  [ "$prepared" -eq "$files" ] || { echo "catalogue.sh: $prepared of the pairs kept" >&2; exit 1; }
  LC_ALL=$locale "$bench" "$work/different" > "$work/report"
  read -r gathered prepared gather different < "$work/report"
  if [ "$round" -gt 0 ]; then
    pairs_times+="$pairs " different_times+="$different "
  fi
done
pairs=$(median <<< "$pairs_times")
different=$(median <<< "$different_times")
echo
printf 'preparing %d entries, medians of %d runs
' "$((2 * files))" "$repetitions"
printf '%-28s %10.4f s\n' "$files pairs of equal names" "$pairs"
printf '%-28s %10.4f s\n' "$((2 * files)) different names" "$different"
printf 'pairs take %sx the time of different names (goal: about 1x, not growing with size)\n' \
  "$(awk -v a="$pairs" -v b="$different" 'BEGIN { printf "%.2f", a / b }')"

# Peak memory on 50 MB of lines: short comments, which the check reports
# line by line and setup ignores, and accepted lines with names of their
# own, which make the menu.
peak_kb() { /usr/bin/time -f %M "$@" 2>&1 > /dev/null | tail -n 1; }
memory_row() { # WHAT LINE ("&" stands for the line's number)
  mkdir -p "$work/memory"
  (seq 1 50000000 | sed "s,.*,$2," || true) | head -c 50000000 > "$work/memory/lines"
  local check_kb setup_kb
  check_kb=$(LC_ALL=$locale peak_kb "$check" "$work/memory" || true)
  setup_kb=$(LC_ALL=$locale peak_kb "$bench" "$work/memory")
  printf '%-28s %12s %12s %8s\n' "$1" "$check_kb" "$setup_kb" \
    "$(awk -v a="$check_kb" -v b="$setup_kb" 'BEGIN { printf "%.2f", a / b }')"
  rm -rf "$work/memory"
}
echo
echo 'peak memory (KB, maximum resident) on 50 MB of lines'
printf '%-28s %12s %12s %8s\n' '' quarvel-check setup ratio
memory_row 'comments of 12 bytes' '# a comment'
memory_row 'accepted lines of 20 bytes' '/bin/true|Tool &'
echo 'quarvel-check holds the accepted lines, where each stands, and at the end the menu'
echo 'ordered by their positions, no copy of them (goal: not growing with the report)'
