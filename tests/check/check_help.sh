#!/usr/bin/env bash
# quarvel-check --help fits in 80 columns and agrees with quarvel-check(1):
# the same long options, and every exit status of the page, with what the
# page gives status 2 for.
#   check_help.sh PAGE      (QUARVEL_CHECK names the program)
set -u
source "$(dirname "$0")/../support/testlib.sh"
check=${QUARVEL_CHECK:?QUARVEL_CHECK must name the quarvel-check under test}
page=${1:?usage: check_help.sh PAGE}
export LC_ALL=C.UTF-8

help=$("$check" --help) || fail "--help: status $?"
while IFS= read -r line; do
  [ "${#line}" -le 80 ] || fail "--help: a line of ${#line} columns: $line"
done <<<"$help"

rendered=$(mandoc -T ascii "$page" | col -bx)
options_of() { grep -o -- '--[a-z][a-z-]*' | sort -u; }
help_options=$(options_of <<<"$help")
page_options=$(sed -n '/^SYNOPSIS/,/^DESCRIPTION/p' <<<"$rendered" | options_of)
[ "$help_options" = "$page_options" ] ||
  fail "the long options differ: --help has ${help_options//$'\n'/ }, the page ${page_options//$'\n'/ }"

statuses=$(sed -n '/^EXIT STATUS/,/^[A-Z]/p' <<<"$rendered" | sed -n 's/^ \{5\}\([0-9]\) .*/\1/p')
[ "$statuses" = $'0\n1\n2' ] || fail "the page's statuses are: ${statuses//$'\n'/ }"
summary=$(sed -n '/^Exit status:/,$p' <<<"$help" | tr '\n' ' ')
for status in $statuses; do
  grep -qE "(^|[ ;:])$status (when|on)" <<<"$summary" || fail "--help says nothing of status $status: $summary"
done
status_2=$(grep -o '2 on [^;]*' <<<"$summary")
for cause in usage memory write; do
  grep -q "$cause" <<<"$status_2" || fail "--help gives status 2 without \"$cause\": $status_2"
done
