#!/usr/bin/env bash
# What another package's build installs of the project, Debian and RPM
# alike, holds neither the menu nor newt: dh-quarvel and quarvel-check,
# with all that they require of the built packages, require neither
# quarvel-setup nor a library of newt or slang, while quarvel-setup brings
# quarvel-check, of its own version. The Debian quarvel-check serves any
# architecture (Multi-Arch: foreign), and the RPM source names its URL.
#   relations.sh DIRECTORY    holds the built .deb and .rpm files
set -euo pipefail
source "$(dirname "$0")/../support/testlib.sh"
dir=${1:?usage: relations.sh DIRECTORY}

# The one file of the package $2 in the format $1 (deb, or rpm: not the source).
package_file() {
  local files
  case $1 in
    deb) files=("$dir/$2"_*.deb) ;;
    rpm) files=("$dir/$2"-[0-9]*[0-9].[!s]*.rpm) ;;
  esac
  if [ ${#files[@]} -ne 1 ] || [ ! -f "${files[0]}" ]; then
    fail_now "expected one $1 package $2 in $dir, found: ${files[*]}"
  fi
  printf '%s\n' "${files[0]}"
}

# The relations of the package $2 in the format $1, one a line, as
# "name [version]".
requirements() {
  case $1 in
    deb) dpkg-deb -f "$(package_file deb "$2")" Pre-Depends Depends |
      sed 's/^[A-Za-z-]*: //' | tr ',' '\n' | sed 's/^ *//; s/ *$//; /^$/d' ;;
    rpm) rpm -qp --requires "$(package_file rpm "$2")" ;;
  esac
}

for format in deb rpm; do
  starts=(quarvel-check)
  [ "$format" = deb ] && starts+=(dh-quarvel)
  for start in "${starts[@]}"; do
    # The built packages that it requires, directly or through others.
    seen=" $start " todo=("$start")
    while [ ${#todo[@]} -gt 0 ]; do
      package=${todo[0]} todo=("${todo[@]:1}")
      while read -r name _; do
        name=${name%%:*} name=${name%%(*}
        case $name in
          quarvel-setup* | libnewt* | libslang* | newt* | slang*)
            fail "the $format package $start requires $name, through $package" ;;
        esac
        case $name in
          quarvel-check | dh-quarvel | vembrel)
            case $seen in *" $name "*) ;; *) seen+="$name " todo+=("$name") ;; esac ;;
        esac
      done < <(requirements "$format" "$package")
    done
  done
  requirements "$format" quarvel-setup | grep -qE '^quarvel-check(\([^)]*\))? \(?= ' ||
    fail "the $format package quarvel-setup does not require quarvel-check of its own version:"$'\n'"$(requirements "$format" quarvel-setup)"
done

multi_arch=$(dpkg-deb -f "$(package_file deb quarvel-check)" Multi-Arch)
expect_equal "the Debian package quarvel-check is Multi-Arch: $multi_arch" "$multi_arch" foreign
source_rpm=("$dir"/quarvel-[0-9]*.src.rpm)
url=$(rpm -qp --queryformat '%{URL}' "${source_rpm[0]}")
case $url in https://*) ;; *) fail "the RPM source package names no URL: $url" ;; esac
