#!/usr/bin/env bash
# The built packages, Debian and RPM alike, carry the versions that CMake
# gives their programs: quarvel-setup and quarvel-check the project's, which
# quarvel-check --version prints (a Debian package's revision after it),
# and vembrel the one that its own vembrel --version prints, followed by
# "+" and the release it was built from; each program run by name as a
# user runs it.
# The newest RPM changelog entry is that of the source package's version
# and release; the Debian version is that of debian/changelog.
#   built-versions.sh DIRECTORY SOURCE_DIR BUILD_DIR
# DIRECTORY holds the .deb and .rpm files of quarvel-setup, quarvel-check
# and vembrel, and quarvel-*.src.rpm; BUILD_DIR has been configured by
# CMake from SOURCE_DIR.
set -euo pipefail
source "$(dirname "$0")/../support/testlib.sh"
dir=$1 source_dir=$2 build_dir=$3
work=$(temporary_directory)

# The one file of the package NAME in FORMAT (deb or rpm).
package_file() {
  local files
  case $1 in
    deb) files=("$dir/$2"_*.deb) ;;
    rpm) files=("$dir/$2"-[0-9]*.rpm) ;;
  esac
  if [ ${#files[@]} -ne 1 ] || [ ! -f "${files[0]}" ]; then
    fail_now "expected one $1 package $2 in $dir, found: ${files[*]}"
  fi
  printf '%s\n' "${files[0]}"
}

package_version() { # FORMAT NAME
  case $1 in
    deb) dpkg-deb -f "$(package_file deb "$2")" Version ;;
    rpm) rpm -qp --queryformat '%{VERSION}' "$(package_file rpm "$2")" ;;
  esac
}

# Unpacks the package NAME in FORMAT into a directory of its own, printed.
unpack() {
  local into=$work/$1-$2
  mkdir "$into"
  case $1 in
    deb) dpkg-deb -x "$(package_file deb "$2")" "$into" ;;
    rpm) rpm2cpio "$(package_file rpm "$2")" | (cd "$into" && cpio -idm --quiet) ;;
  esac
  printf '%s\n' "$into"
}

project_version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")
deb_release=$(sed -n '1s/^[a-z0-9][a-z0-9.+-]* (\([^)]*\)) .*/\1/p' "$source_dir/debian/changelog")

for format in deb rpm; do
  setup_version=$(package_version "$format" quarvel-setup)
  case $format in
    deb) release=$deb_release ;;
    rpm) release=$setup_version ;;
  esac
  [ "$release" = "$setup_version" ] ||
    fail "the $format package quarvel-setup has the version \"$setup_version\", debian/changelog \"$release\""
  upstream=${setup_version#*:}
  [ "$format" = rpm ] || case $upstream in *-*) upstream=${upstream%-*} ;; esac
  [ "$upstream" = "$project_version" ] ||
    fail "the $format package quarvel-setup has the version \"$setup_version\", CMake's project \"$project_version\""

  check_version=$(package_version "$format" quarvel-check)
  [ "$check_version" = "$setup_version" ] ||
    fail "the $format package quarvel-check has the version \"$check_version\", quarvel-setup \"$setup_version\""
  root=$(unpack "$format" quarvel-check)
  check_line=$(PATH=$root/usr/bin:$PATH quarvel-check --version) ||
    fail "quarvel-check of the $format package ended with status $?"
  [ "$check_line" = "quarvel-check (quarvel) $upstream" ] ||
    fail "the $format package quarvel-check has the version \"$check_version\", its quarvel-check says: $check_line"

  root=$(unpack "$format" vembrel)
  version_line=$(PATH=$root/usr/bin:$PATH vembrel --version) ||
    fail "vembrel of the $format package ended with status $?"
  vembrel_version=$(package_version "$format" vembrel)
  if [ "$version_line" != "vembrel (ZUNTAR) ${vembrel_version%%+*}" ] ||
    [ "${vembrel_version#*+}" != "$release" ]; then
    fail "the $format package vembrel has the version \"$vembrel_version\", its program says: $version_line"
  fi
done

# The first RPM changelog entry is the newest; its line ends "- VERSION-RELEASE".
source_rpm=("$dir"/quarvel-[0-9]*.src.rpm)
source_release=$(rpm -qp --queryformat '%{VERSION}-%{RELEASE}' "${source_rpm[0]}")
newest=$(rpm -qp --queryformat '%{CHANGELOGNAME}' "${source_rpm[0]}")
[ "${newest##* - }" = "$source_release" ] ||
  fail "the newest RPM changelog entry is \"$newest\", not one of $source_release"
[ "${source_release%-*}" = "$project_version" ] ||
  fail "the source RPM has the version \"$source_release\", CMake's project \"$project_version\""
