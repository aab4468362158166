#!/usr/bin/env bash
# versions.sh where the packaging meets other surroundings:
#   revision     a Debian maintainer's changelog, "quarvel (VERSION-1)", is
#                accepted, and one of another upstream version is not;
#   without-dpkg on a system without dpkg and debhelper, as an RPM build
#                runs the tests: their files are hidden in a private mount
#                namespace (root only).
#   versions_elsewhere.sh CASE SOURCE_DIR PROJECT_VERSION VEMBREL_VERSION
set -u
source "$(dirname "$0")/../support/testlib.sh"
case_name=$1 source_dir=$2 project_version=$3 vembrel_version=$4
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
versions=("$here/versions.sh")

# A copy of what versions.sh and debian/rules read, with the first changelog entry's
# version replaced by $1.
copy_with_version() {
  local copy=$work/$1
  mkdir -p "$copy"
  cp -r "$source_dir/debian" "$source_dir/CMakeLists.txt" "$source_dir/packaging" "$source_dir/po" "$copy"
  sed -i "1s/ ([^)]*) / ($1) /" "$copy/debian/changelog"
  printf '%s\n' "$copy"
}

case $case_name in
  revision)
    work=$(temporary_directory)
    copy=$(copy_with_version "$project_version-1")
    bash "${versions[@]}" "$copy" "$project_version" "$vembrel_version" ||
      fail_now "the version $project_version-1 in debian/changelog is refused"
    copy=$(copy_with_version "$project_version.1-1")
    bash "${versions[@]}" "$copy" "$project_version" "$vembrel_version" 2>/dev/null &&
      fail_now "the version $project_version.1-1 in debian/changelog is taken for $project_version"
    exit 0 ;;
  without-dpkg)
    if [ "$(id -u)" -ne 0 ] || ! unshare --mount true 2>/dev/null; then
      skip "skipped: hiding dpkg takes root and a private mount namespace"
    fi
    hidden=(/usr/share/dpkg /usr/share/perl5/Dpkg /usr/share/perl5/Debian /usr/share/debhelper)
    # shellcheck disable=SC2016 # expanded by the inner shell
    exec unshare --mount --propagation private bash -c '
      for dir in "${@:5}"; do [ ! -d "$dir" ] || mount -t tmpfs hidden "$dir" || exit 1; done
      if [ -e /usr/share/dpkg/pkg-info.mk ] || dpkg-parsechangelog --help >/dev/null 2>&1 ||
        dh --help >/dev/null 2>&1; then
        echo "FAIL: dpkg or debhelper still at work" >&2
        exit 1
      fi
      bash "$1" "$2" "$3" "$4"
    ' hide "${versions[@]}" "$source_dir" "$project_version" "$vembrel_version" "${hidden[@]}" ;;
  *) fail_now "no such case: $case_name" ;;
esac
