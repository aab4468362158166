#!/usr/bin/env bash
# The sentences of vembrel(1) that sum up its table of compiler costs must
# hold for every row of the table: the memory for each MiB of input within
# the range the page gives, the time of gcc and of clang growing as the
# page says, and the figure for sixteen parallel gcc jobs.
#   cost-figures.sh PAGE
set -euo pipefail
source "$(dirname "$0")/../support/testlib.sh"
page=$1
text=$(mandoc -T ascii "$page" | col -bx)

# "gcc 12 (C)  1.0, 134  14.3, 1087  74.6, 5201" as "gcc 1.0 134 14.3 1087 74.6 5201".
rows=$(printf '%s\n' "$text" \
  | sed -n 's/^ *\(gcc\|g++\|clang\|clang++\) [0-9]* ([^)]*) *\([0-9.]*\), \([0-9]*\) *\([0-9.]*\), \([0-9]*\) *\([0-9.]*\), \([0-9]*\) *$/\1 \2 \3 \4 \5 \6 \7/p')
[ "$(printf '%s\n' "$rows" | grep -c .)" -eq 4 ] || fail "the page's table has not four rows of figures: $rows"

flat=$(printf '%s\n' "$text" | tr -s ' \n' '  ')
if [[ $flat =~ The\ memory,\ ([0-9]+)\ to\ ([0-9]+)\ MiB\ for\ each\ MiB ]]; then
  low=${BASH_REMATCH[1]} high=${BASH_REMATCH[2]}
  while read -r compiler _ m1 _ m8 _ m32; do
    for per_mib in "$m1" "$((m8 / 8))" "$((m32 / 32))"; do
      { [ "$per_mib" -ge "$low" ] && [ "$per_mib" -le "$high" ]; } \
        || fail "$compiler takes $per_mib MiB for each MiB, outside the page's $low to $high"
    done
  done <<< "$rows"
else
  fail "the page gives no memory for each MiB"
fi

# Time ratios, rounded: 8 MiB against 1 MiB, 32 against 8.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.0f", a / b }'; }
read -r _ t1 _ t8 m8 t32 _ < <(printf '%s\n' "$rows" | awk '$1 == "gcc"')
{ [[ $flat == *"eight times the bytes took fourteen times as long"* ]] \
  && [ "$(ratio "$t8" "$t1")" -eq 14 ]; } \
  || fail "gcc: 8 MiB took $(ratio "$t8" "$t1") times as long as 1 MiB, not as the page says"
[ "$(ratio "$t32" "$t8")" -gt 4 ] || fail "gcc: the time does not grow faster than the size"
[[ $flat == *"sixteen gcc jobs that each compile an 8 MiB array need some $(( (16 * m8 + 512) / 1024 )) GiB"* ]] \
  || fail "sixteen gcc jobs of $m8 MiB take $(( (16 * m8 + 512) / 1024 )) GiB, not as the page says"
while read -r compiler t1 _ t8 _ t32 _; do
  case $compiler in clang|clang++) ;; *) continue ;; esac
  awk -v a="$t8" -v b="$t1" -v c="$t32" 'BEGIN { exit !(a / b <= 10 && c / a <= 5) }' \
    || fail "$compiler: the time ($t1, $t8, $t32) does not grow about as fast as the size"
done <<< "$rows"
[[ $flat == *"With clang it grows about as fast as the size"* ]] || fail "the page says nothing of clang's time"


# Seconds hold on one machine only: every time the page gives is a multiple
# of T, or a ratio.
if grep -Eo '.{0,30}\<seconds?\>.{0,30}' <<< "$flat"; then
  fail "the page gives a time in seconds, which holds on one machine only"
fi
