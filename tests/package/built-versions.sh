#!/usr/bin/env bash
# The built packages carry the versions of their programs: quarvel-setup the
# project's, that of debian/changelog, which its quarvel-check --version
# prints, and vembrel the one that its own vembrel --version prints, each
# run by name as a user runs it.
#   built-versions.sh DIRECTORY SOURCE_DIR
# DIRECTORY holds quarvel-setup_*.deb and vembrel_*.deb.
set -euo pipefail
source "$(dirname "$0")/../support/testlib.sh"
dir=$1 source_dir=$2
work=$(temporary_directory)
# The version field of the package NAME in DIRECTORY, which holds one, as
# contents.sh checks.
package_version() {
  dpkg-deb -f "$dir/$1"_*.deb Version
}

changelog_version=$(sed -n '1s/^[a-z0-9][a-z0-9.+-]* (\([^)]*\)) .*/\1/p' "$source_dir/debian/changelog")
setup_version=$(package_version quarvel-setup)
[ "$setup_version" = "$changelog_version" ] ||
  fail "quarvel-setup has the version \"$setup_version\", debian/changelog \"$changelog_version\""

mkdir "$work/setup"
dpkg-deb -x "$dir"/quarvel-setup_*.deb "$work/setup"
check_line=$(PATH=$work/setup/usr/bin:$PATH quarvel-check --version) ||
  fail "quarvel-check --version ended with status $?"
[ "$check_line" = "quarvel-check (quarvel) $setup_version" ] ||
  fail "the package quarvel-setup has the version \"$setup_version\", its quarvel-check says: $check_line"

dpkg-deb -x "$dir"/vembrel_*.deb "$work"
version_line=$(PATH=$work/usr/bin:$PATH vembrel --version) || fail "vembrel --version ended with status $?"
vembrel_version=$(package_version vembrel)
if [ "$version_line" != "vembrel (ZUNTAR) ${vembrel_version%+*}" ] ||
  [ "${vembrel_version#*+}" != "$changelog_version" ]; then
  fail "the package vembrel has the version \"$vembrel_version\", its program says: $version_line"
fi
