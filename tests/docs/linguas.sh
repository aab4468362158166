#!/usr/bin/env bash
# A LINGUAS lists exactly the translations beside it: a translation left out of
# it would be neither built nor installed.
#   linguas.sh PO-DIR
set -u
source "$(dirname "$0")/../support/testlib.sh"
cd "$1" || exit 1
listed=$(sed 's/#.*//' LINGUAS | tr -s ' \t' '\n' | sed '/^$/d' | sort)
present=$(for po in *.po; do [ -e "$po" ] && basename "$po" .po; done | sort)
if [ "$listed" != "$present" ]; then
  diff -u --label LINGUAS --label '*.po' <(printf '%s\n' "$listed") <(printf '%s\n' "$present")
  fail "$1/LINGUAS does not list exactly the translations beside it"
fi
