#!/usr/bin/env bash
# The Debian packaging gives its packages the versions that CMake gives the
# programs: the source package, and with it quarvel-setup, the project's
# version in the first line of debian/changelog, and the package vembrel
# VEMBREL_VERSION followed by "+" and that release, passed to dh_gencontrol
# by debian/rules.
#   versions.sh SOURCE_DIR PROJECT_VERSION VEMBREL_VERSION
set -u
source "$(dirname "$0")/../support/testlib.sh"
source_dir=$1 project_version=$2 vembrel_version=$3

# A native package: the version is the project's, with no Debian revision.
first_line=$(head -n 1 "$source_dir/debian/changelog")
changelog_version=$(sed -n '1s/^[a-z0-9][a-z0-9.+-]* (\([^)]*\)) .*/\1/p' "$source_dir/debian/changelog")
[ "$changelog_version" = "$project_version" ] ||
  fail "debian/changelog begins \"$first_line\", not with the project version $project_version"

# The commands that debian/rules runs for dh_gencontrol, without running
# them, away from the make that may be running this test.
commands=$(cd "$source_dir" &&
  env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -s -n -f debian/rules override_dh_gencontrol 2>&1) ||
  fail "debian/rules could not be read: $commands"
given=$(sed -n 's/^dh_gencontrol .*--package=vembrel -- -v\([^ ]*\)$/\1/p' <<<"$commands")
[ "$given" = "$vembrel_version+$project_version" ] ||
  fail "debian/rules gives the package vembrel the version \"$given\", not $vembrel_version+$project_version:" \
    "$commands"
