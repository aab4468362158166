#!/usr/bin/env bash
# Builds an installed example project of vembrel for another machine (ARM,
# with Debian's cross compiler) while vembrel, which runs on the build
# machine, is installed off the PATH in a DESTDIR install of this build,
# found as vembrel(1) shows:
#   cmake        a toolchain file that finds packages in the target's root
#                alone, and vembrel_DIR naming the build machine's package
#   meson        a cross file with a sysroot (PKG_CONFIG_SYSROOT_DIR set as
#                well), and build.pkg_config_path for the build machine
#   meson-native a native file that names the program under [binaries]
#   cmake-incbin as cmake, with the bytes taken in by .incbin
# The program must be an ARM program whose array holds logo.png's bytes,
# with a stack that is not executable.
#   cross.sh BUILD_DIR WAY
set -euo pipefail
source "$(dirname "$0")/../support/testlib.sh"
build_dir=$1 way=$2
fail_context=$way
compiler=arm-linux-gnueabihf-gcc
command -v "$compiler" > /dev/null || skip "SKIP: no $compiler (Debian package gcc-arm-linux-gnueabihf)"
work=$(temporary_directory)
# The compiler is of use only where it links a program: it needs the ARM C
# library (libc6-dev-armhf-cross), which its package only recommends.
printf 'int main(void) { return 0; }\n' > "$work/probe.c"
if ! "$compiler" -o "$work/probe" "$work/probe.c" 2> "$work/probe.log"; then
  skip "SKIP: $compiler links no program (is libc6-dev-armhf-cross installed?):" \
    "$(head -n 3 "$work/probe.log")"
fi
root=$work/root sysroot=$work/sysroot
mkdir "$sysroot"
DESTDIR=$root cmake --install "$build_dir" --prefix /usr >/dev/null
examples=$root/usr/share/doc/vembrel/examples

run() {
  "$@" > "$work/log" 2>&1 || { cat "$work/log" >&2; fail_now "$* failed"; }
}

cat > "$work/arm.cmake" <<TOOLCHAIN
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER $compiler)
set(CMAKE_FIND_ROOT_PATH /usr/arm-linux-gnueabihf)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
TOOLCHAIN
cat > "$work/arm.ini" <<CROSS
[binaries]
c = '$compiler'
strip = 'arm-linux-gnueabihf-strip'
pkg-config = 'pkg-config'

[properties]
sys_root = '$sysroot'

[host_machine]
system = 'linux'
cpu_family = 'arm'
cpu = 'armv7'
endian = 'little'
CROSS
cat > "$work/vembrel.ini" <<NATIVE
[binaries]
vembrel = '$root/usr/bin/vembrel'
NATIVE

case $way in
  cmake | cmake-incbin)
    cp -r "$examples/cmake" "$work/project"
    cd "$work/project"
    if [ "$way" = cmake-incbin ]; then
      sed -i 's/^vembrel_embed(logo-size logo logo.png)$/vembrel_embed(logo-size logo logo.png INCBIN)/' CMakeLists.txt
      grep -q INCBIN CMakeLists.txt || fail_now "the example's CMakeLists.txt has no vembrel_embed line to add INCBIN to"
    fi
    run cmake -S . -B build -DCMAKE_TOOLCHAIN_FILE="$work/arm.cmake" \
      -Dvembrel_DIR="$root/usr/share/cmake/vembrel"
    run cmake --build build ;;
  meson)
    cp -r "$examples/meson" "$work/project"
    cd "$work/project"
    export PKG_CONFIG_SYSROOT_DIR=$sysroot
    run meson setup --cross-file "$work/arm.ini" \
      -Dbuild.pkg_config_path="$root/usr/share/pkgconfig" build
    run meson compile -C build ;;
  meson-native)
    cp -r "$examples/meson" "$work/project"
    cd "$work/project"
    run meson setup --cross-file "$work/arm.ini" --native-file "$work/vembrel.ini" build
    run meson compile -C build ;;
  *) fail_now "no such way" ;;
esac

program=build/logo-size
machine=$(readelf -h "$program" | sed -n 's/^ *Machine: *//p')
[ "$machine" = ARM ] || fail_now "$program is for \"$machine\", not ARM"
# The bytes of the symbol logo, from the section and offset it names.
read -r address size section < <(readelf -sW "$program" | awk '$NF == "logo" { print $2, $3, $7 }')
[ "$size" = "$(stat -c %s logo.png)" ] || fail_now "logo holds $size bytes, not those of logo.png"
read -r section_address section_offset < <(readelf -SW "$program" \
  | sed 's/^ *\[ *\([0-9]*\)\]/\1/' | awk -v number="$section" '$1 == number { print $4, $5 }')
offset=$((16#$section_offset + 16#$address - 16#$section_address))
cmp -s logo.png <(tail -c +"$((offset + 1))" "$program" | head -c "$size") \
  || fail_now "logo does not hold the bytes of logo.png"
stack=$(readelf -lW "$program" | awk '$1 == "GNU_STACK" { print $7 }')
[ "$stack" = RW ] || fail "$program: the stack is \"$stack\", not RW"
