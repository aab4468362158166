#!/usr/bin/env bash
# Two package builds from two clones of HEAD, in directories of different
# names and depths, give the same files byte for byte: the source tarball,
# the Debian source and binary packages and the RPM packages. The .buildinfo
# and .changes files are left out: they record the time and the
# surroundings of their build. The builds run no tests, which change none of
# the packages' files. When they differ, both builds' packages are kept in
# SOURCE_DIR/build/reproducible.
#   reproducible.sh SOURCE_DIR
set -euo pipefail
source "$(dirname "$0")/../support/testlib.sh"
source_dir=$(realpath "${1:?usage: reproducible.sh SOURCE_DIR}")
work=$(mktemp -d "${TMPDIR:-/tmp}/quarvel-reproducible.XXXXXX")
at_exit rm -rf "$work"
clones=("$work/a/quarvel" "$work/second/build/tree/quarvel")

# Both clones check out the commit that HEAD names now.
commit=$(git -C "$source_dir" rev-parse HEAD)
for clone in "${clones[@]}"; do
  git clone --quiet --no-hardlinks --no-checkout "$source_dir" "$clone"
  git -C "$clone" checkout --quiet "$commit"
  (cd "$clone" && ./dev package --nocheck) > "$clone.log" 2>&1 || {
    tail -n 50 "$clone.log" >&2
    fail_now "the package build in $clone failed; its log ends as above"
  }
done

# The checksum and name of each package file of the clone $1.
checksums() {
  (cd "$1/build/packages" && sha256sum -- *.tar.gz *.dsc *.tar.xz *.deb *.rpm)
}
if ! diff -u --label "${clones[0]}" --label "${clones[1]}" \
  <(checksums "${clones[0]}") <(checksums "${clones[1]}") >&2; then
  kept=$source_dir/build/reproducible
  rm -rf "$kept" && mkdir -p "$kept"
  mv "${clones[0]}/build/packages" "$kept/first" && mv "${clones[1]}/build/packages" "$kept/second"
  fail_now "the packages built in two clones differ; both builds' are in $kept"
fi
echo "reproducible: the same $(checksums "${clones[0]}" | wc -l) package files from two clones:"
checksums "${clones[0]}"
