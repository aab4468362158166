#!/usr/bin/env bash
# The Debian packaging gives its packages the versions that CMake gives the
# programs: the source package, and with it quarvel-setup, the project's
# version as the upstream part of the version in debian/changelog (a Debian
# revision may follow it), and the package vembrel VEMBREL_VERSION followed
# by "+" and that whole version, passed to dh_gencontrol by debian/rules.
# Needs make and sed, neither dpkg nor debhelper: where dpkg's pkg-info.mk is
# missing, as on an RPM-based system, debian/rules is read without it and is
# given the version that it would have set.
#   versions.sh SOURCE_DIR PROJECT_VERSION VEMBREL_VERSION
set -u
source "$(dirname "$0")/../support/testlib.sh"
source_dir=$1 project_version=$2 vembrel_version=$3
pkg_info=/usr/share/dpkg/pkg-info.mk

# The version of the first entry, and its upstream part: without the epoch
# ("1:") and the Debian revision (the last "-" and what follows it).
first_line=$(head -n 1 "$source_dir/debian/changelog")
changelog_version=$(sed -n '1s/^[a-z0-9][a-z0-9.+-]* (\([^)]*\)) .*/\1/p' <<<"$first_line")
upstream_version=${changelog_version#*:}
case $upstream_version in *-*) upstream_version=${upstream_version%-*} ;; esac
[ "$upstream_version" = "$project_version" ] ||
  fail "debian/changelog begins \"$first_line\", not with the project version $project_version"

# The commands that debian/rules runs for dh_gencontrol, without running
# them, away from the make that may be running this test.
rules=debian/rules given_version=()
if [ ! -e "$pkg_info" ]; then
  rules=$(temporary_directory)/rules
  grep -vxF "include $pkg_info" "$source_dir/debian/rules" > "$rules"
  given_version=(DEB_VERSION="$changelog_version")
fi
commands=$(cd "$source_dir" &&
  env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -s -n -f "$rules" override_dh_gencontrol \
    "${given_version[@]}" 2>&1) ||
  fail "debian/rules could not be read: $commands"
given=$(sed -n 's/^dh_gencontrol .*--package=vembrel -- -v\([^ ]*\)$/\1/p' <<<"$commands")
[ "$given" = "$vembrel_version+$changelog_version" ] ||
  fail "debian/rules gives the package vembrel the version \"$given\", not $vembrel_version+$changelog_version:" \
    "$commands"
