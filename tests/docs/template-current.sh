#!/usr/bin/env bash
# The committed template is what the extraction makes of the sources today,
# apart from its creation date. Run from the top of the source tree.
#   template-current.sh setup.pot XGETTEXT-COMMAND... SOURCES...
set -u
committed=$1
shift
fresh=$(mktemp)
trap 'rm -f "$fresh"' EXIT

"$@" -o "$fresh" || { echo "xgettext failed"; exit 1; }
if ! diff -u --label "$committed" --label extracted \
     <(grep -v '^"POT-Creation-Date: ' "$committed") \
     <(grep -v '^"POT-Creation-Date: ' "$fresh"); then
  echo "po/setup.pot is stale: run 'cmake --build build --target pot', then 'update-po'"
  exit 1
fi
