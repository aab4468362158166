#!/usr/bin/env bash
# A manual page formats without a single warning under groff, and passes
# mandoc's stricter lint at the warning level.
#   man-page-lint.sh PAGE
set -u
page=$1
status=0

report() { # TOOL OUTPUT
  if [ -n "$2" ]; then
    printf '%s reports on %s:\n%s\n' "$1" "$page" "$2"
    status=1
  fi
}

output=$(groff -ww -z -mandoc "$page" 2>&1) || { echo "groff failed on $page"; status=1; }
report groff "$output"
output=$(mandoc -T lint -W warning "$page" 2>&1)
case $? in
  0) ;;
  *) [ -n "$output" ] || { echo "mandoc failed on $page"; status=1; } ;;
esac
report mandoc "$output"
exit "$status"
