#!/usr/bin/env bash
# Builds the make example of vembrel(1) as a reader copies it from the
# formatted page, where tabs have become blanks: its header, its logo.c and
# its Makefile, which must be those of the installed make example too, as
# the page's CMakeLists.txt and meson.build must be those of the other two. A
# plain `make` must build the program with the vembrel of a DESTDIR
# install and the compiler's warnings as errors, and again after logo.png
# is edited; the program prints the size of logo.png.
#   makefile_example.sh BUILD_DIR PAGE mandoc|groff C_COMPILER CFLAGS
set -euo pipefail
source "$(dirname "$0")/../support/testlib.sh"
build_dir=$1 page=$2 formatter=$3 c_compiler=$4 cflags=$5
fail_context=$formatter
work=$(temporary_directory)
DESTDIR=$work/root cmake --install "$build_dir" --prefix /usr >/dev/null
export PATH=$work/root/usr/bin:$PATH
examples=$work/root/usr/share/doc/vembrel/examples
example=$examples/make

formatted_page "$page" "$formatter" > "$work/page" || exit 1

mkdir "$work/project"
cd "$work/project"
for file in make/logo.h:"/* The bytes of logo.png" make/logo.c:"/* The array that vembrel" \
    make/Makefile:"# Builds logo-size with" cmake/CMakeLists.txt:"# Builds logo-size with the bytes of logo.png built in by vembrel_embed" \
    meson/meson.build:"# A Meson project"; do
  path=${file%%:*}
  name=$(basename "$path")
  display_with "${file#*:}" "$work/page" > "$name" || { fail "the page shows no $path"; continue; }
  cmp -s "$name" "$examples/$path" || {
    fail "the page's $path differs from the installed example's:"
    diff -u "$examples/$path" "$name" >&2 || true
  }
done
rm CMakeLists.txt meson.build
[ "$failures" -eq 0 ] || exit 1
cp "$example/main.c" "$example/logo.png" .

check() {
  make --no-print-directory CC="$c_compiler" CFLAGS="$cflags" > make.log 2>&1 || {
    cat make.log >&2
    fail "$1: make failed"
    exit 1
  }
  local expected seen
  expected="logo.png: $(stat -c %s logo.png) bytes"
  seen=$(./logo-size) || fail "$1: logo-size ended with status $?"
  [ "$seen" = "$expected" ] || fail "$1: logo-size printed \"$seen\", not \"$expected\""
}

check "the installed logo.png"
sleep 0.02  # past the clock tick of the build, for coarse file timestamps
printf 'another logo, of another size: \0\377\n' > logo.png
check "an edited logo.png"
