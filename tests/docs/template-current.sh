#!/usr/bin/env bash
# The committed template is what the extraction makes of the sources today,
# apart from its creation date. Run from the top of the source tree.
#   template-current.sh TEMPLATE TARGET XGETTEXT-COMMAND... SOURCES...
# TARGET is the build target that extracts the template anew.
set -u
committed=$1
target=$2
shift 2
fresh=$(mktemp)
trap 'rm -f "$fresh"' EXIT

"$@" -o "$fresh" || { echo "xgettext failed"; exit 1; }
if ! diff -u --label "$committed" --label extracted \
     <(grep -v '^"POT-Creation-Date: ' "$committed") \
     <(grep -v '^"POT-Creation-Date: ' "$fresh"); then
  echo "$committed is stale: run 'cmake --build build --target $target'"
  [ "$target" = pot ] && echo "then merge it into the translations with '--target update-po'"
  exit 1
fi
