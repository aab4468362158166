#!/usr/bin/env bash
# The committed template is what the extraction makes of the sources today,
# apart from its creation date. Run from the top of the source tree.
#   template-current.sh TEMPLATE TARGET XGETTEXT-COMMAND... SOURCES...
# TARGET is the build target that extracts the template anew.
set -u
source "$(dirname "$0")/../support/testlib.sh"
committed=$1
target=$2
shift 2
work=$(temporary_directory)
fresh=$work/extracted.pot

"$@" -o "$fresh" || fail_now "xgettext failed"
if ! diff -u --label "$committed" --label extracted \
     <(grep -v '^"POT-Creation-Date: ' "$committed") \
     <(grep -v '^"POT-Creation-Date: ' "$fresh"); then
  fail "$committed is stale: run 'cmake --build build --target $target'"
  [ "$target" != pot ] || echo "then merge it into the translations with '--target update-po'" >&2
fi
