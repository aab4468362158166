#!/usr/bin/env bash
# The descriptions of the built packages, Debian and RPM, say what each
# package holds and nothing that it does not: quarvel-setup names every
# language into which setup's texts are translated, each one that
# po/LINGUAS lists, by the Language-Team of its catalogue; a package that
# speaks of RPM macros, a pkg-config file or a manual page of the format
# holds that file.
#   descriptions.sh DIRECTORY SOURCE_DIR
# DIRECTORY holds the .deb and .rpm files of quarvel-setup, quarvel-check
# and vembrel.
set -euo pipefail
source "$(dirname "$0")/../support/testlib.sh"
dir=$1 source_dir=$2

# The description of the package $2 in the format $1, on one line.
description() {
  local files
  case $1 in
    deb) files=("$dir/$2"_*.deb) && dpkg-deb -f "${files[0]}" Description ;;
    rpm) files=("$dir/$2"-[0-9]*.rpm) && rpm -qp --queryformat '%{DESCRIPTION}' "${files[0]}" ;;
  esac | tr '\n' ' '
}

# The paths of the files of the package $2 in the format $1.
paths() {
  local files
  case $1 in
    deb) files=("$dir/$2"_*.deb) && dpkg-deb -c "${files[0]}" | awk '{ print substr($6, 2) }' ;;
    rpm) files=("$dir/$2"-[0-9]*.rpm) && rpm -qlp "${files[0]}" ;;
  esac
}

read -ra linguas <<<"$(sed 's/#.*//' "$source_dir/po/LINGUAS" | tr '\n' ' ')"
for lang in "${linguas[@]}"; do
  name=$(sed -n 's/^"Language-Team: \([^<\\]*[^<\\ ]\).*/\1/p' "$source_dir/po/$lang.po")
  for format in deb rpm; do
    if ! description "$format" quarvel-setup | grep -qw -- "$name"; then
      fail "the $format package quarvel-setup does not name $name ($lang) among its languages"
    fi
  done
done

# What a description may speak of, and the file that the package then holds.
declare -A held_file=(
  ['RPM macros']='/macros\.quarvel$'
  ['pkg-config file']='/pkgconfig/[^/]*\.pc$'
  ['quarvel\.d\(5\)']='/man5/quarvel\.d\.5'
)
for format in deb rpm; do
  for package in quarvel-setup quarvel-check vembrel; do
    text=$(description "$format" "$package")
    for phrase in "${!held_file[@]}"; do
      if grep -qE -- "$phrase" <<<"$text" && ! paths "$format" "$package" | grep -qE -- "${held_file[$phrase]}"; then
        fail "the $format package $package speaks of ${phrase//\\/} but holds no such file"
      fi
    done
  done
done
