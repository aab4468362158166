#!/usr/bin/env bash
# Compares the contents of the built RPM packages, as rpm lists them (mode,
# owner, the flags d for documentation and l for a licence, the language,
# path; "-" for none), with the lists beside this script. The build-id
# links that rpm adds itself (flag a) differ from build to build and are
# left out.
#   rpm-contents.sh DIRECTORY    holds the .rpm files of quarvel-setup, quarvel-check and vembrel
set -euo pipefail
source "$(dirname "$0")/../support/testlib.sh"
here=$(dirname "${BASH_SOURCE[0]}")
dir=${1:?usage: rpm-contents.sh DIRECTORY}
for package in quarvel-setup quarvel-check vembrel; do
  rpms=("$dir/${package}"-[0-9]*.rpm)
  if [ ${#rpms[@]} -ne 1 ] || [ ! -f "${rpms[0]}" ]; then
    fail "expected one $package RPM package in $dir, found: ${rpms[*]}"
    continue
  fi
  if ! diff -u "$here/$package.rpm-contents" <(
    rpm -qp --queryformat \
      '[%{FILEMODES:perms}\t%{FILEUSERNAME}/%{FILEGROUPNAME}\t%{FILEFLAGS:fflags}\t%{FILELANGS}\t%{FILENAMES}\n]' \
      "${rpms[0]}" |
      awk -F '\t' '$3 !~ /a/ { print $1, $2, ($3 == "" ? "-" : $3), ($4 == "" ? "-" : $4), $5 }'
  ) >&2; then
    fail "the contents of ${rpms[0]} differ from $here/$package.rpm-contents"
  fi
done
