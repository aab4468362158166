#!/usr/bin/env bash
# A manual page formats without a single warning under groff, and passes
# mandoc's stricter lint at the warning level.
#   man-page-lint.sh PAGE
set -u
source "$(dirname "$0")/../support/testlib.sh"
page=$1

report() { # TOOL OUTPUT
  if [ -n "$2" ]; then
    fail "$1 reports on $page:"
    printf '%s\n' "$2" >&2
  fi
}

output=$(groff -ww -z -mandoc "$page" 2>&1) || fail "groff failed on $page"
report groff "$output"
output=$(mandoc -T lint -W warning "$page" 2>&1)
case $? in
  0) ;;
  *) [ -n "$output" ] || fail "mandoc failed on $page" ;;
esac
report mandoc "$output"
