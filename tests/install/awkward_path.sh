#!/usr/bin/env bash
# Embeds, from the installed package, a file whose path holds what ends or
# opens a comment of C (*/ and /*), ends a string (a quote, or the trigraph
# ??/ of ISO C90, a backslash, before one) or could be read as assembler
# text, as a C array and with INCBIN, into C90 and into C++, with the
# compilers' warnings as errors. The programs must see the file's bytes,
# and the generated files must hold no code that the path brought in. (A
# backslash is no part of the path: CMake takes it for a separator.) A
# line break in the path, which the build tools cannot take, stops the
# configuration with a message that says so.
#   awkward_path.sh BUILD_DIR GENERATOR C_COMPILER CXX_COMPILER
set -euo pipefail
source "$(dirname "$0")/../support/testlib.sh"
build_dir=$1 generator=$2 c_compiler=$3 cxx_compiler=$4
work=$(temporary_directory)
root=$work/root project=$work/project out=$work/build
DESTDIR=$root cmake --install "$build_dir" --prefix /usr > /dev/null

# The folders a* and *c d?? give */, /* and ??/ in the path.
asset_dir='a*/*c d??'
asset_name='"q.incbin "x" #define blob 0'
if [ "$generator" = "Unix Makefiles" ]; then
  # make has no quoting for a quote or # in a name.
  asset_name='q u.bin'
fi
mkdir -p "$project/$asset_dir"
head -c 3000 /dev/urandom > "$project/$asset_dir/$asset_name"
printf '#include <stdio.h>\n#include "blob.h"\nint main(void)\n{\n  return fwrite(blob, 1, blob_size, stdout) == blob_size ? 0 : 1;\n}\n' \
  > "$project/show.c"
cp "$project/show.c" "$project/show.cpp"
cat > "$project/CMakeLists.txt" <<'PROJECT'
cmake_minimum_required(VERSION 3.18)
project(awkward_path C CXX)
set(CMAKE_C_STANDARD 90)
set(CMAKE_C_EXTENSIONS OFF)
find_package(vembrel REQUIRED)
add_compile_options(-Wall -Wextra -Wpedantic -Werror)
file(GLOB asset "${CMAKE_SOURCE_DIR}/a*/*c d??/*")
# A line break in a path, which neither Ninja nor make can name.
if(LINE_BREAK)
  file(GLOB asset "${CMAKE_SOURCE_DIR}/line/*")
endif()
foreach(language c cpp)
  add_executable(array_${language} show.${language})
  vembrel_embed(array_${language} blob "${asset}" CONST)
  add_executable(incbin_${language} show.${language})
  vembrel_embed(incbin_${language} blob "${asset}" CONST INCBIN)
endforeach()
PROJECT

run() {
  "$@" > "$work/log" 2>&1 || { cat "$work/log" >&2; fail_now "$* failed"; }
}
run cmake -S "$project" -B "$out" -G "$generator" -DCMAKE_C_COMPILER="$c_compiler" \
  -DCMAKE_CXX_COMPILER="$cxx_compiler" -DCMAKE_PREFIX_PATH="$root/usr"
run cmake --build "$out"
for program in array_c array_cpp incbin_c incbin_cpp; do
  "$out/$program" > "$work/seen" || fail "$program ended with status $?"
  cmp -s "$project/$asset_dir/$asset_name" "$work/seen" || fail "$program wrote other bytes than those of the file"
done

# What the compiler makes of the generated files: nothing but the
# declarations and the definitions of the two symbols, whatever the path.
for generated in "$out"/vembrel_embed/*/blob.h "$out"/vembrel_embed/incbin_c/blob.c; do
  names=$("$c_compiler" -std=c90 -E -P -I"$(dirname "$generated")" "$generated" \
    | grep -o '\<blob[a-z_]*\>' | sort -u | tr '\n' ' ')
  expect_equal "the names in $(basename "$(dirname "$generated")")/$(basename "$generated")" \
    "$names" "blob blob_size "
done

# A line break: the message of vembrel_embed at once, not an error of the
# build tool's parser later.
mkdir "$project/line"
printf 'x' > "$project/line/a"$'\n'"b.bin"
if cmake -S "$project" -B "$work/line_build" -G "$generator" -DCMAKE_C_COMPILER="$c_compiler" \
  -DCMAKE_CXX_COMPILER="$cxx_compiler" -DCMAKE_PREFIX_PATH="$root/usr" -DLINE_BREAK=ON \
  > "$work/line.log" 2>&1; then
  fail "a path with a line break was taken"
else
  tr -s ' \n' '  ' < "$work/line.log" | grep -qF "vembrel_embed: $generator cannot name a file whose path holds a line break" \
    || fail "a path with a line break gave no message of vembrel_embed's own: $(cat "$work/line.log")"
fi
