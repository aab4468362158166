#!/usr/bin/env bash
# The descriptions of the built quarvel-setup packages, Debian and RPM,
# name every language into which setup's texts are translated: each one
# that po/LINGUAS lists, by the Language-Team of its catalogue.
#   descriptions.sh DIRECTORY SOURCE_DIR
# DIRECTORY holds quarvel-setup_*.deb and quarvel-setup-*.rpm.
set -euo pipefail
source "$(dirname "$0")/../support/testlib.sh"
dir=$1 source_dir=$2
debs=("$dir"/quarvel-setup_*.deb)
rpms=("$dir"/quarvel-setup-[0-9]*.rpm)
declare -A descriptions=(
  [deb]=$(dpkg-deb -f "${debs[0]}" Description)
  [rpm]=$(rpm -qp --queryformat '%{DESCRIPTION}' "${rpms[0]}")
)
read -ra linguas <<<"$(sed 's/#.*//' "$source_dir/po/LINGUAS" | tr '\n' ' ')"
for lang in "${linguas[@]}"; do
  name=$(sed -n 's/^"Language-Team: \([^<\\]*[^<\\ ]\).*/\1/p' "$source_dir/po/$lang.po")
  for format in deb rpm; do
    if ! tr '\n' ' ' <<<"${descriptions[$format]}" | grep -qw -- "$name"; then
      fail "the $format package quarvel-setup does not name $name ($lang) among its languages"
    fi
  done
done
