#!/usr/bin/env bash
# vembrel's --help, run by its name as a build runs it, fits in 80 columns
# and agrees with vembrel(1): the same options, the same usage line, and
# the page quotes the summary line word for word.
#   help-page.sh PROGRAM PAGE
set -euo pipefail
source "$(dirname "$0")/../support/testlib.sh"
program=$1 page=$2
work=$(temporary_directory)
ln -s "$(cd "$(dirname "$program")" && pwd)/$(basename "$program")" "$work/vembrel"
PATH=$work:$PATH vembrel --help > "$work/help"
mandoc -T ascii "$page" | col -bx > "$work/page"

while IFS= read -r line; do
  [ "${#line}" -le 80 ] || fail "a line of --help has ${#line} columns: $line"
done < "$work/help"

# The options: "-h, --help" in both, in the same order.
help_options=$(sed -n 's/^  \(-[A-Za-z], --[a-z-]*\).*/\1/p' "$work/help")
page_options=$(sed -n '/^DESCRIPTION/,/^[A-Z]/s/^ \{5\}\(-[A-Za-z], --[a-z-]*\)$/\1/p' "$work/page")
[ -n "$help_options" ] || fail "--help lists no options"
[ "$help_options" = "$page_options" ] \
  || fail "--help lists [${help_options//$'\n'/ }], the page [${page_options//$'\n'/ }]"

usage=$(sed -n 's/^Usage: vembrel //p' "$work/help")
grep -q "^ *vembrel $(printf '%s' "$usage" | sed 's/[][\.*^$]/\\&/g')\$" "$work/page" \
  || fail "the page's synopsis is not the usage line: $usage"
summary=$(sed -n 3p "$work/help")
tr -s ' \n' '  ' < "$work/page" | grep -qF "$summary" \
  || fail "the page does not quote the summary line: $summary"

