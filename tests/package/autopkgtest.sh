#!/usr/bin/env bash
# Runs the autopkgtests of debian/tests against the built Debian packages,
# installed with dpkg in a private mount namespace: /usr, /etc and /var lie
# under overlays there, so the host's system and its dpkg database stay as
# they are. Each test runs as autopkgtest runs it: from the top of the
# source tree, with AUTOPKGTEST_TMP and AUTOPKGTEST_ARTIFACTS, failing on
# a status other than 0 or, without the restriction allow-stderr, on output
# to standard error. The tests' dependencies other than the built packages
# must be installed on the host.
#   autopkgtest.sh DIRECTORY SOURCE_DIR
# DIRECTORY holds the .deb files; SOURCE_DIR is the source tree.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=scripts/private_mounts.sh
source "$here/../../scripts/private_mounts.sh"
dir=$(realpath "$1") source_dir=$(realpath "$2")
private_mounts_enter "$dir" "$source_dir"

for system_dir in /usr /etc /var; do
  private_mounts_overlay "$system_dir" || { echo "FAIL: no overlay over $system_dir" >&2; exit 1; }
done
dpkg --install "$dir"/*.deb > "$private_mounts_scratch/install.log" 2>&1 || {
  cat "$private_mounts_scratch/install.log" >&2
  echo "FAIL: the packages could not be installed" >&2
  exit 1
}

# One line for each test: its name, a tab, its restrictions.
tests=$(awk '
  /^[^ \t#]/ { key = tolower($1); sub(/^[^:]*:[ \t]*/, "") }
  /^[ \t]/ && key != "" { sub(/^[ \t]+/, "") }
  key == "tests:" { names = names " " $0 }
  key == "restrictions:" { restrictions = restrictions " " $0 }
  /^$/ { flush() }
  END { flush() }
  function flush(  n, list, i) {
    gsub(/,/, " ", names)
    n = split(names, list, " ")
    for (i = 1; i <= n; i++) printf "%s\t%s\n", list[i], restrictions
    names = ""; restrictions = ""; key = ""
  }' "$source_dir/debian/tests/control")

status=0 passed=()
while IFS=$'\t' read -r name restrictions; do
  tmp=$private_mounts_scratch/$name/tmp artifacts=$private_mounts_scratch/$name/artifacts
  mkdir -p "$tmp" "$artifacts"
  echo "autopkgtest: $name"
  result=0
  (cd "$source_dir" && AUTOPKGTEST_TMP=$tmp AUTOPKGTEST_ARTIFACTS=$artifacts "debian/tests/$name") \
    2> "$private_mounts_scratch/$name/stderr" || result=$?
  if [ "$result" -ne 0 ]; then
    cat "$private_mounts_scratch/$name/stderr" >&2
    echo "FAIL: autopkgtest $name ended with status $result" >&2
    status=1
  elif [ -s "$private_mounts_scratch/$name/stderr" ] && [[ " $restrictions " != *" allow-stderr "* ]]; then
    cat "$private_mounts_scratch/$name/stderr" >&2
    echo "FAIL: autopkgtest $name wrote to standard error" >&2
    status=1
  else
    passed+=("$name")
  fi
done <<<"$tests"
echo "autopkgtest: passed: ${passed[*]:-none}"
exit "$status"
