#!/usr/bin/env bash
# Builds the make example of vembrel(1) as a reader copies it from the
# formatted page, where tabs have become blanks: its header, its logo.c and
# its Makefile, which must be those of the installed make example too. A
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
example=$work/root/usr/share/doc/vembrel/examples/make
# The page as the reader sees it: plain characters, blanks for tabs.
case $formatter in
  mandoc) mandoc -T ascii "$page" | col -bx > "$work/page" ;;
  groff) LC_ALL=C.UTF-8 groff -Tutf8 -mandoc -rcR=1 "$page" | col -bx > "$work/page" ;;
  *) fail_now "no such formatter" ;;
esac

mkdir "$work/project"
cd "$work/project"
for file in logo.h:"/* The bytes of logo.png" logo.c:"/* The array that vembrel" \
    Makefile:"# Builds logo-size"; do
  name=${file%%:*}
  display_with "${file#*:}" "$work/page" > "$name" || { fail "the page shows no $name"; continue; }
  cmp -s "$name" "$example/$name" || {
    fail "the page's $name differs from the installed example's:"
    diff -u "$example/$name" "$name" >&2 || true
  }
done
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
