#!/usr/bin/env bash
# Runs autopkgtest on the built Debian source package and its binary
# packages, on this machine (the runner null) but in a private mount
# namespace: /usr, /etc and /var lie under overlays there, so that what the
# tests install, and the packages themselves, leave the host's system and
# its dpkg database as they are. The tests' other dependencies must be
# installed on the host; autopkgtest takes them from there.
#   autopkgtest.sh DIRECTORY    holds quarvel_*.dsc, its tarball and the .deb files
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../support/testlib.sh"
# shellcheck source=scripts/private_mounts.sh
source "$here/../../scripts/private_mounts.sh"
dir=$(realpath "${1:?usage: autopkgtest.sh DIRECTORY}")
private_mounts_enter "$dir"

for system_dir in /usr /etc /var; do
  private_mounts_overlay "$system_dir" || fail_now "no overlay over $system_dir"
done
sources=("$dir"/quarvel_*.dsc)
status=0
autopkgtest --output-dir "$private_mounts_scratch/output" "$dir"/*.deb "${sources[0]}" -- null ||
  status=$?
if [ "$status" -ne 0 ]; then
  fail_now "autopkgtest ended with status $status"
fi
