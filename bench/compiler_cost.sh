#!/usr/bin/env bash
# What an embedded file costs the C compiler: vembrel's time on 8 MiB of
# random bytes, then the time and peak memory of compiling its array with
# gcc -c, beside the same bytes written as one string literal, taken in by
# ld -r -b binary, and by .incbin in an assembler file. The figures in
# vembrel(1) come from here. Measures; sets no goal.
#
#   bench/compiler_cost.sh BUILD_DIR
#
# CC names the compiler (gcc by default); BENCH_REPETITIONS (default 5)
# runs of vembrel.
set -euo pipefail
export LC_ALL=C
source "$(dirname "${BASH_SOURCE[0]}")/timing.bash"

build_dir=${1:?usage: bench/compiler_cost.sh BUILD_DIR}
vembrel=$build_dir/vembrel/vembrel
cc=${CC:-gcc}
repetitions=${BENCH_REPETITIONS:-5}
size=$((8 * 1024 * 1024))

[ -x "$vembrel" ] || { echo "compiler_cost.sh: no $vembrel; build first" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "compiler_cost.sh: /usr/bin/time is missing (Debian package time)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/compiler-cost.XXXXXX")
trap 'rm -rf "$work"' EXIT
head -c "$size" /dev/urandom > "$work/input"

run_vembrel() { "$vembrel" blob < "$work/input" > "$work/array.c"; }
vembrel_times=()
for ((i = 0; i < repetitions; i++)); do
  vembrel_times+=("$(time_of run_vembrel)")
done

# The same bytes as one string literal of octal escapes, filling the
# array exactly, so that C drops the terminating NUL.
{
  printf 'unsigned char blob[%d] = "' "$size"
  od -An -v -to1 -w"$size" "$work/input" | tr -d '\n' | tr ' ' '\134'
  printf '";\n'
} > "$work/string.c"

printf '\t.section .rodata\n\t.global blob\nblob:\n\t.incbin "input"\n' > "$work/incbin.s"

# Runs a command in the work directory; prints its wall time in seconds
# and its peak resident memory in KiB.
cost_of() {
  (cd "$work" && /usr/bin/time -f '%e %M' -o cost "$@")
  cat "$work/cost"
}
read -r array_seconds array_kib < <(cost_of "$cc" -c -o array.o array.c)
read -r string_seconds string_kib < <(cost_of "$cc" -c -o string.o string.c)
read -r ld_seconds ld_kib < <(cost_of ld -r -b binary -o binary.o input)
read -r incbin_seconds incbin_kib < <(cost_of "$cc" -c -o incbin.o incbin.s)
cmp -s <(objcopy -O binary -j .data "$work/array.o" /dev/stdout) \
  <(objcopy -O binary -j .data "$work/string.o" /dev/stdout) \
  || { echo "compiler_cost.sh: the array and the string literal hold different bytes" >&2; exit 1; }

echo "$(basename "$cc"): $("$cc" --version | head -n 1)"
awk -v v="$(printf '%s\n' "${vembrel_times[@]}" | median)" \
  -v as="$array_seconds" -v ak="$array_kib" -v ss="$string_seconds" -v sk="$string_kib" \
  -v ls="$ld_seconds" -v lk="$ld_kib" -v is="$incbin_seconds" -v ik="$incbin_kib" 'BEGIN {
    printf "8 MiB of random bytes\n"
    printf "  vembrel:                     %6.2f s\n", v
    printf "  cc -c on the array:          %6.2f s, peak %5.0f MiB\n", as, ak / 1024
    printf "  cc -c on one string literal: %6.2f s, peak %5.0f MiB\n", ss, sk / 1024
    printf "  ld -r -b binary:             %6.2f s, peak %5.0f MiB\n", ls, lk / 1024
    printf "  cc -c on .incbin:            %6.2f s, peak %5.0f MiB\n", is, ik / 1024
    printf "  the array takes %.0f times the time and %.1f times the memory of the string\n", \
      as / ss, ak / sk
  }'
