#!/usr/bin/env bash
# A translation passes msgfmt's checks, translates every text of the template
# and no other (nothing untranslated, fuzzy or left over from an older
# template), names its language in its header, and keeps the conversions of
# each format text as they stand: msgfmt accepts "%s" for "%-28s", the screen
# layout does not.
#   translation-complete.sh LL.po setup.pot
set -u
source "$(dirname "$0")/../support/testlib.sh"
po=$1 pot=$2

# msgfmt says "N translated messages." and nothing else.
if ! output=$(msgfmt --check --statistics -o /dev/null "$po" 2>&1) ||
   ! grep -qx '[0-9]* translated messages\{0,1\}\.' <<<"$output"; then
  fail "msgfmt on $po:"
  printf '%s\n' "$output" >&2
fi

if ! output=$(msgcmp "$po" "$pot" 2>&1) || [ -n "$output" ]; then
  fail "msgcmp against the template:"
  printf '%s\n' "$output" >&2
fi

# The header names the language of the file.
lang=$(basename "$po" .po)
if ! grep -qx "\"Language: $lang\\\\n\"" "$po"; then
  fail "the header of $po does not say \"Language: $lang\""
fi

# Every conversion, in order, the same in msgid and msgstr. The inner sh
# expands its own variables, $MSGEXEC_MSGID set by msgexec among them.
# shellcheck disable=SC2016
output=$(LC_ALL=C.UTF-8 msgexec -i "$po" sh -c '
  [ -n "$MSGEXEC_MSGID" ] || exit 0
  conversions() { grep -o "%\([0-9]*[$]\)\?[-+ #0]*[0-9*]*\(\.[0-9*]*\)\?[hlLqjzt]*[a-zA-Z%]" | tr "\n" " "; }
  want=$(printf "%s" "$MSGEXEC_MSGID" | conversions)
  got=$(conversions)
  [ "$want" = "$got" ] ||
    printf "conversions \"%s\" instead of \"%s\" in: %s\n" "$got" "$want" "$MSGEXEC_MSGID"
' 2>&1)
if [ -n "$output" ]; then
  fail "conversions differ:"
  printf '%s\n' "$output" >&2
fi
