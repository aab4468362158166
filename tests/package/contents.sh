#!/usr/bin/env bash
# Compares the contents of the built packages, as dpkg-deb lists them
# (mode, owner, path), with the lists beside this script.
#   contents.sh DIRECTORY    holds quarvel-setup_*.deb and vembrel_*.deb
set -euo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
dir=${1:?usage: contents.sh DIRECTORY}
status=0
for package in quarvel-setup vembrel dh-quarvel; do
  debs=("$dir/${package}"_*.deb)
  if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    echo "FAIL: expected one $package package in $dir, found: ${debs[*]}" >&2
    status=1
    continue
  fi
  if ! diff -u "$here/$package.contents" \
      <(dpkg-deb -c "${debs[0]}" | awk '{ print $1, $2, $6 ($7 ? " " $7 " " $8 : "") }') >&2; then
    echo "FAIL: the contents of ${debs[0]} differ from $here/$package.contents" >&2
    status=1
  fi
done
exit "$status"
