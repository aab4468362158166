#!/usr/bin/env bash
# The template of the examples' message domain holds each name that the
# example descriptions translate in it, once, and nothing else.
#   examples-template.sh DESCRIPTIONS-DIR TEMPLATE
set -u
source "$(dirname "$0")/../support/testlib.sh"
descriptions=$1 pot=$2

# The names of the lines that name the domain quarvel-examples, by the
# rules of the description files: the second non-empty field is the name,
# the third the domain.
names=$(sed 's/[#\r].*//' "$descriptions"/* | awk -F'[|]+' '
  { n = 0
    for (i = 1; i <= NF; i++) if ($i != "") field[++n] = $i
    if (n >= 3 && field[3] == "quarvel-examples") print field[2] }' | sort -u)
[ -n "$names" ] || fail_now "no example description names the domain quarvel-examples"

# The inner sh expands $MSGEXEC_MSGID, set by msgexec for each message.
# shellcheck disable=SC2016
msgids=$(sed 's/charset=CHARSET/charset=UTF-8/' "$pot" |
  msgexec -i - sh -c '[ -z "$MSGEXEC_MSGID" ] || printf "%s\n" "$MSGEXEC_MSGID"' | sort)
if [ "$msgids" != "$names" ]; then
  diff -u --label "$pot" --label "names in $descriptions" <(printf '%s\n' "$msgids") \
    <(printf '%s\n' "$names")
  fail "the template does not hold exactly the names of the domain quarvel-examples"
fi
