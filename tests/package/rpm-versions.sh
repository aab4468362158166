#!/usr/bin/env bash
# The RPM packages carry CMake's versions: the source package and
# quarvel-setup the project's, as the configured build records it and as
# the package's quarvel-check --version prints it, and
# vembrel the one that its own vembrel --version prints, run by name as a
# user runs it, followed by "+" and the project's. The newest changelog
# entry is that of the source package's version and release.
#   rpm-versions.sh DIRECTORY BUILD_DIR
# DIRECTORY holds quarvel-*.src.rpm, quarvel-setup-*.rpm and vembrel-*.rpm;
# BUILD_DIR has been configured by CMake.
set -euo pipefail
source "$(dirname "$0")/../support/testlib.sh"
dir=$1 build_dir=$2
source_rpm=("$dir"/quarvel-[0-9]*.src.rpm)
setup_rpm=("$dir"/quarvel-setup-[0-9]*.rpm)
vembrel_rpm=("$dir"/vembrel-[0-9]*.rpm)
work=$(temporary_directory)
query() { # PACKAGE-FILE FORMAT
  rpm -qp --queryformat "$2" "$1"
}

project_version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")
for rpm_file in "${source_rpm[0]}" "${setup_rpm[0]}"; do
  version=$(query "$rpm_file" '%{VERSION}')
  [ "$version" = "$project_version" ] ||
    fail "$(query "$rpm_file" '%{NAME}') has the version \"$version\", CMake's project \"$project_version\""
done

# The first changelog entry is the newest; its line ends "- VERSION-RELEASE".
source_release=$(query "${source_rpm[0]}" '%{VERSION}-%{RELEASE}')
newest=$(query "${source_rpm[0]}" '%{CHANGELOGNAME}')
[ "${newest##* - }" = "$source_release" ] ||
  fail "the newest changelog entry is \"$newest\", not one of $source_release"

mkdir "$work/setup"
rpm2cpio "${setup_rpm[0]}" | (cd "$work/setup" && cpio -idm --quiet)
check_line=$(PATH=$work/setup/usr/bin:$PATH quarvel-check --version) ||
  fail "quarvel-check --version ended with status $?"
[ "$check_line" = "quarvel-check (quarvel) $project_version" ] ||
  fail "quarvel-check of the package quarvel-setup says: $check_line, CMake's project \"$project_version\""

rpm2cpio "${vembrel_rpm[0]}" | (cd "$work" && cpio -idm --quiet)
version_line=$(PATH=$work/usr/bin:$PATH vembrel --version) || fail "vembrel --version ended with status $?"
vembrel_version=$(query "${vembrel_rpm[0]}" '%{VERSION}')
if [ "$version_line" != "vembrel (ZUNTAR) ${vembrel_version%+*}" ] ||
  [ "${vembrel_version#*+}" != "$project_version" ]; then
  fail "the package vembrel has the version \"$vembrel_version\", CMake's project \"$project_version\"," \
    "its program says: $version_line"
fi
