# Timing helpers shared by the benchmarks; sourced, never run.

# Wall time of one run of a command line, in seconds.
time_of() {
  local start=$EPOCHREALTIME
  eval "$1"
  local end=$EPOCHREALTIME
  awk -v start="$start" -v end="$end" 'BEGIN { printf "%.6f\n", end - start }'
}

# The median of the numbers on standard input, separated by blanks or lines.
median() {
  tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
