#!/usr/bin/env bash
# Builds each example project of vembrel as a user would: copied out of a
# DESTDIR install of this build, with the installed vembrel found on PATH,
# through the CMake package or through the pkg-config file. Each program
# must print the size of logo.png, again after logo.png is edited.
# FLAVOR is plain, c89 (ISO C89 with -pedantic), or for Meson sysroot
# (PKG_CONFIG_SYSROOT_DIR set, as cross SDKs do, and vembrel not on PATH,
# so that the pkg-config file names it) or sysroot-path (the same with
# vembrel on PATH). For sysroot the sysroot's name occurs inside the
# install's path; for sysroot-prefix the install's path begins with the
# sysroot's text, as /opt/arm-tools with /opt/arm, and pkg-config then puts
# nothing in front of it.
#   vembrel_examples.sh BUILD_DIR C_COMPILER PROJECT FLAVOR
set -euo pipefail
source "$(dirname "$0")/../support/testlib.sh"
build_dir=$1 c_compiler=$2 project=$3 flavor=$4
work=$(temporary_directory)
root=$work/root
DESTDIR=$root cmake --install "$build_dir" --prefix /usr >/dev/null
warnings="-Wall -Wextra -Wpedantic -Werror"
meson_options=(--warnlevel=3 --werror)
case $flavor in
  plain) ;;
  c89) warnings="-std=c89 $warnings"; meson_options+=(-Dc_std=c89) ;;
  sysroot) export PKG_CONFIG_SYSROOT_DIR=/${work##*/} ;;
  sysroot-prefix) export PKG_CONFIG_SYSROOT_DIR=$work/ro ;;
  sysroot-path) export PKG_CONFIG_SYSROOT_DIR=$work/sysroot ;;
  *) fail_now "no such flavor: $flavor" ;;
esac
if [ "$flavor" != sysroot ] && [ "$flavor" != sysroot-prefix ]; then
  export PATH=$root/usr/bin:$PATH
fi

cp -r "$root/usr/share/doc/vembrel/examples/$project" "$work/$project"
cd "$work/$project"

# The commands that configure (if need be) and build the project, and
# where its program lands.
case $project in
  make)
    configure=(true)
    build=(make --no-print-directory CC="$c_compiler" CFLAGS="$warnings")
    program=./logo-size ;;
  cmake)
    configure=(cmake -S . -B build -DCMAKE_C_COMPILER="$c_compiler"
      -DCMAKE_C_FLAGS="$warnings" -DCMAKE_PREFIX_PATH="$root/usr")
    build=(cmake --build build)
    program=build/logo-size ;;
  meson)
    configure=(env CC="$c_compiler" PKG_CONFIG_PATH="$root/usr/share/pkgconfig"
      meson setup "${meson_options[@]}" build)
    build=(meson compile -C build)
    program=build/logo-size ;;
  *) fail_now "no such example project: $project" ;;
esac

run() {
  "$@" > "$work/log" 2>&1 || {
    cat "$work/log" >&2
    fail_now "$project: $* failed"
  }
}

check() {
  run "${build[@]}"
  local expected seen
  expected="logo.png: $(stat -c %s logo.png) bytes"
  seen=$("$program") || fail_now "$project: $1: $program ended with status $?"
  [ "$seen" = "$expected" ] || fail_now "$project: $1: $program printed \"$seen\", not \"$expected\""
}

run "${configure[@]}"
check "the logo as installed"
sleep 0.02  # past the clock tick of the build, for coarse file timestamps
printf 'and 29 more bytes: \0\377 and so on' >> logo.png
check "a longer logo.png"
