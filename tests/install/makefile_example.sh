#!/usr/bin/env bash
# Runs the Makefile example of vembrel(1), taken from the page itself, with
# the vembrel of a DESTDIR install: the program built by it must write the
# bytes of logo.png, and again after logo.png is edited.
#   makefile_example.sh BUILD_DIR MANUAL_PAGE C_COMPILER
set -euo pipefail
build_dir=$1 page=$2 c_compiler=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
DESTDIR=$work/root cmake --install "$build_dir" --prefix /usr >/dev/null
export PATH=$work/root/usr/bin:$PATH
cd "$work"

# The display after ".Xr make 1", with the roff escapes undone.
awk '/^\.Xr make 1/ { found = 1 } found && /^\.Bd -literal/ { copy = 1; next }
     copy && /^\.Ed/ { exit } copy' "$page" | sed 's/\\e/\\/g; s/\\-/-/g' > Makefile
grep -q '^viewer:' Makefile || { echo "FAIL: no Makefile example found in $page" >&2; exit 1; }

cat > viewer.c <<'C'
#include <stdio.h>

#include "logo.h"

int main(void)
{
  return fwrite(logo, 1, LOGO_SIZE, stdout) == LOGO_SIZE ? 0 : 1;
}
C

check() {
  make --no-print-directory CC="$c_compiler" viewer > make.log 2>&1 || {
    cat make.log >&2
    echo "FAIL: $1: make failed" >&2
    exit 1
  }
  ./viewer > seen.bin || { echo "FAIL: $1: viewer ended with status $?" >&2; exit 1; }
  # cmp tells the first byte that differs, or which file ended first.
  cmp seen.bin logo.png >&2 || { echo "FAIL: $1: viewer does not write the bytes of logo.png" >&2; exit 1; }
}

printf '\211PNG\r\n\032\n\0\0\0\rIHDR and so on' > logo.png
check "the first logo.png"
sleep 0.02  # past the clock tick of the build, for coarse file timestamps
printf 'another logo, of another size: \0\377\n' > logo.png
check "an edited logo.png"
