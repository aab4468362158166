#!/usr/bin/env bash
# Installs the build into a DESTDIR, under the default prefix and another
# one, and compares the whole tree with the expected files, directories and
# modes; the installed vembrel must run, and its pkg-config file must name
# it. A fresh configuration must default to the prefix /usr.
#   tree.sh SOURCE_DIR BUILD_DIR GENERATOR VEMBREL_VERSION LANGUAGE...
set -euo pipefail
source "$(dirname "$0")/../support/testlib.sh"
source_dir=$1 build_dir=$2 generator=$3 vembrel_version=$4
shift 4
languages=("$@")
umask 022
work=$(temporary_directory)
# Everything installed, with PREFIX for the prefix without its leading
# slash; the drop-in directories stay where setup reads them, and the data
# of the examples where their descriptions name it.
expected_entries() {
  cat <<'LIST'
-rwxr-xr-x PREFIX/bin/quarvel-check
-rwxr-xr-x PREFIX/bin/vembrel
-rwxr-xr-x PREFIX/sbin/setup
-rw-r--r-- PREFIX/share/man/man1/dh_quarvel.1
-rw-r--r-- PREFIX/share/man/man1/quarvel-check.1
-rw-r--r-- PREFIX/share/man/man1/vembrel.1
-rw-r--r-- PREFIX/share/man/man5/quarvel.d.5
-rw-r--r-- PREFIX/share/man/man8/setup.8
-rw-r--r-- PREFIX/share/bash-completion/completions/vembrel
-rw-r--r-- PREFIX/share/cmake/vembrel/vembrelConfig.cmake
-rw-r--r-- PREFIX/share/cmake/vembrel/vembrelConfigVersion.cmake
-rw-r--r-- PREFIX/share/cmake/vembrel/vembrel-embed.cmake
-rw-r--r-- PREFIX/share/pkgconfig/vembrel.pc
-rw-r--r-- PREFIX/share/pkgconfig/quarvel.pc
-rw-r--r-- PREFIX/share/doc/vembrel/examples/README
-rw-r--r-- PREFIX/share/doc/vembrel/examples/make/Makefile
-rw-r--r-- PREFIX/share/doc/vembrel/examples/make/logo.c
-rw-r--r-- PREFIX/share/doc/vembrel/examples/make/logo.h
-rw-r--r-- PREFIX/share/doc/vembrel/examples/make/logo.png
-rw-r--r-- PREFIX/share/doc/vembrel/examples/make/main.c
-rw-r--r-- PREFIX/share/doc/vembrel/examples/cmake/CMakeLists.txt
-rw-r--r-- PREFIX/share/doc/vembrel/examples/cmake/logo.png
-rw-r--r-- PREFIX/share/doc/vembrel/examples/cmake/main.c
-rw-r--r-- PREFIX/share/doc/vembrel/examples/meson/meson.build
-rw-r--r-- PREFIX/share/doc/vembrel/examples/meson/logo.c
-rw-r--r-- PREFIX/share/doc/vembrel/examples/meson/logo.h
-rw-r--r-- PREFIX/share/doc/vembrel/examples/meson/logo.png
-rw-r--r-- PREFIX/share/doc/vembrel/examples/meson/main.c
-rw-r--r-- PREFIX/share/doc/quarvel-setup/examples/quarvel.d/shell
-rw-r--r-- PREFIX/share/doc/quarvel-setup/examples/quarvel.d/system-tools
drwxr-xr-x etc/quarvel.d
drwxr-xr-x usr/share/quarvel/quarvel.d
-rwxr-xr-x usr/share/quarvel/examples/show
LIST
  # The RPM macros go under the prefix unless the build names rpm's own
  # directory, as an RPM build does.
  local macros_dir
  macros_dir=$(sed -n 's/^QUARVEL_RPM_MACROS_DIR:PATH=//p' "$build_dir/CMakeCache.txt")
  case $macros_dir in
    /*) echo "-rw-r--r-- ${macros_dir#/}/macros.quarvel" ;;
    *) echo "-rw-r--r-- PREFIX/$macros_dir/macros.quarvel" ;;
  esac
  local language
  for language in "${languages[@]}"; do
    echo "-rw-r--r-- PREFIX/share/locale/$language/LC_MESSAGES/setup.mo"
  done
  grep -v '^#' "$source_dir/examples/po/LINGUAS" | while read -r language; do
    echo "-rw-r--r-- usr/share/quarvel/examples/locale/$language/LC_MESSAGES/quarvel-examples.mo"
  done
}

# The entries with the prefix filled in, and every directory above them.
expected_tree() {
  local prefix=${1#/} mode path
  expected_entries | sed "s|PREFIX|$prefix|" | while read -r mode path; do
    echo "$mode $path"
    path=$(dirname "$path")
    while [ "$path" != . ]; do
      echo "drwxr-xr-x $path"
      path=$(dirname "$path")
    done
  done | sort -u -k2
}

original_path=$PATH
for prefix in /usr /opt/quarvel; do
  root=$work/root${prefix//\//_}
  DESTDIR=$root cmake --install "$build_dir" --prefix "$prefix" >/dev/null
  if ! diff -u <(expected_tree "$prefix") <(find "$root" -mindepth 1 -printf '%M %P\n' | sort -k2) \
      > "$work/diff"; then
    fail "the tree installed under the prefix $prefix differs from the expected one:"
    cat "$work/diff" >&2
  fi

  # Run by name, as a user does: the version line starts with that name.
  export PATH=$root$prefix/bin:$original_path
  version=$(vembrel --version 2>&1) || fail "$prefix: vembrel --version ended with status $?"
  [ "$version" = "vembrel (ZUNTAR) $vembrel_version" ] || fail "$prefix: vembrel --version printed: $version"
  # The pkg-config file names the program of its own tree.
  named=$(PKG_CONFIG_PATH=$root$prefix/share/pkgconfig pkg-config --variable=vembrel vembrel) \
    || fail "$prefix: pkg-config finds no vembrel"
  [ "$(realpath -m "$named")" = "$root$prefix/bin/vembrel" ] \
    || fail "$prefix: the pkg-config file names \"$named\" as vembrel"
  array=$(printf 'Hi!' | vembrel greeting) || fail "$prefix: vembrel ended with status $?"
  [ "$array" = $'/* THIS CHUNK OF BYTES IS AUTOMATICALLY GENERATED */\nunsigned char greeting[] =\n{\n0x48, 0x69, 0x21\n};' ] \
    || fail "$prefix: vembrel wrote: $array"
done

cmake -S "$source_dir" -B "$work/fresh" -G "$generator" -DBUILD_TESTING=OFF >/dev/null
default_prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$work/fresh/CMakeCache.txt")
[ "$default_prefix" = /usr ] || fail "the default prefix is \"$default_prefix\", not /usr"
