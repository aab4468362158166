#!/usr/bin/env bash
# Compares the contents of the built packages, as dpkg-deb lists them
# (mode, owner, path), with the lists beside this script.
#   contents.sh DIRECTORY    holds the .deb files of quarvel-setup, quarvel-check, vembrel and dh-quarvel
set -euo pipefail
source "$(dirname "$0")/../support/testlib.sh"
here=$(dirname "${BASH_SOURCE[0]}")
dir=${1:?usage: contents.sh DIRECTORY}
for package in quarvel-setup quarvel-check vembrel dh-quarvel; do
  debs=("$dir/${package}"_*.deb)
  if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    fail "expected one $package package in $dir, found: ${debs[*]}"
    continue
  fi
  if ! diff -u "$here/$package.contents" \
      <(dpkg-deb -c "${debs[0]}" | awk '{ print $1, $2, $6 ($7 ? " " $7 " " $8 : "") }') >&2; then
    fail "the contents of ${debs[0]} differ from $here/$package.contents"
  fi
done
