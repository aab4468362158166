#!/usr/bin/env bash
# The library of vembrel(1) that installs its header: built and installed
# by one project from the page's lines, with the bytes as an array and with
# INCBIN, then used from another project, found with find_package alone,
# in C and in C++. The program must see the bytes of logo.png.
#   library.sh BUILD_DIR PAGE GENERATOR
set -euo pipefail
source "$(dirname "$0")/../support/testlib.sh"
build_dir=$1 page=$2 generator=$3
work=$(temporary_directory)
root=$work/root
DESTDIR=$root cmake --install "$build_dir" --prefix /usr > /dev/null
formatted_page "$page" mandoc > "$work/page"
display_with 'install(TARGETS assets EXPORT assets)' "$work/page" > "$work/library.cmake" \
  || fail_now "the page shows no library that installs its header"
display_with 'find_package(assets REQUIRED)' "$work/page" > "$work/user.cmake" \
  || fail_now "the page shows no project that uses the installed library"
grep -q INCBIN "$work/library.cmake" || fail_now "the page's library does not take INCBIN"

run() {
  "$@" > "$work/log" 2>&1 || { cat "$work/log" >&2; fail_now "$* failed"; }
}

for form in incbin array; do
  fail_context=$form
  library=$work/$form/library user=$work/$form/user prefix=$work/$form/prefix
  mkdir -p "$library" "$user"
  head -c 5000 /dev/urandom > "$library/logo.png"
  {
    printf 'cmake_minimum_required(VERSION 3.18)\nproject(assets C)\nfind_package(vembrel REQUIRED)\n'
    if [ "$form" = array ]; then sed 's/ INCBIN / /' "$work/library.cmake"; else cat "$work/library.cmake"; fi
  } > "$library/CMakeLists.txt"
  run cmake -S "$library" -B "$library/build" -G "$generator" -DCMAKE_PREFIX_PATH="$root/usr"
  run cmake --build "$library/build"
  run cmake --install "$library/build" --prefix "$prefix"
  [ -f "$prefix/include/assets/logo.h" ] || fail "the header is not installed in include/assets"

  printf '#include <stdio.h>\n#include "logo.h"\nint main(void)\n{\n  return fwrite(logo, 1, logo_size, stdout) == logo_size ? 0 : 1;\n}\n' \
    > "$user/main.c"
  cp "$user/main.c" "$user/main.cpp"
  {
    printf 'cmake_minimum_required(VERSION 3.18)\nproject(logo_size C CXX)\n'
    printf 'add_executable(logo-size main.c)\nadd_executable(logo-size-cxx main.cpp)\n'
    cat "$work/user.cmake"
    sed -n 's/logo-size /logo-size-cxx /p' "$work/user.cmake" | grep target_link_libraries
  } > "$user/CMakeLists.txt"
  # The library's build tree and vembrel are out of reach.
  rm -rf "$library/build"
  run cmake -S "$user" -B "$user/build" -G "$generator" -DCMAKE_PREFIX_PATH="$prefix"
  run cmake --build "$user/build"
  for program in logo-size logo-size-cxx; do
    "$user/build/$program" > "$work/seen" || fail "$program ended with status $?"
    cmp -s "$library/logo.png" "$work/seen" || fail "$program wrote other bytes than those of logo.png"
  done
done
