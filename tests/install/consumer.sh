#!/usr/bin/env bash
# Builds the project in consumer/ with vembrel_embed(), and runs its
# programs on a sequence of contents of the embedded file: each time they
# must see the file's bytes and size, and only the objects of the arrays
# are rebuilt. vembrel comes FROM a DESTDIR install of this build
# (package: find_package), or from the project's tree: a copy of its top
# CMakeLists.txt and vembrel/ alone, so that nothing else can be reached,
# taken in by add_subdirectory (subdirectory, or vembrel-subdirectory for
# the folder vembrel/) or by FetchContent from a git repository made of it
# (fetchcontent). Also checks the sections and the alignment of the
# arrays, that a tree taken in leaves the project's cache and install
# alone, and the message for a symbol embedded twice. With
# CONSUMER_C_STANDARD set (90, 99, ...) in the environment, the project's C
# is of that ISO standard, without GNU extensions; with CONSUMER_UNITY_BUILD
# set, the project is a unity build, where the arrays must still be
# objects of their own.
#   consumer.sh SOURCE_DIR BUILD_DIR GENERATOR C_COMPILER CXX_COMPILER VEMBREL_VERSION
#               FROM WARNINGS LANGUAGE...
set -euo pipefail
source "$(dirname "$0")/../support/testlib.sh"
source_dir=$1 build_dir=$2 generator=$3 c_compiler=$4 cxx_compiler=$5 vembrel_version=$6
from=$7 warnings=$8
shift 8
languages=$(IFS=';'; echo "$*")
if [ "$from" = fetchcontent ] && ! command -v git > /dev/null; then
  skip "SKIP: FetchContent takes vembrel from a git repository, and git is missing"
fi
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(temporary_directory)
root=$work/root project=$work/project out=$work/build
cp -r "$here/consumer" "$project"
origin=(-DCONSUMER_VEMBREL_FROM="$from")
if [ "$from" = package ]; then
  DESTDIR=$root cmake --install "$build_dir" --prefix /usr >/dev/null
  origin+=(-DCMAKE_PREFIX_PATH="$root/usr")
else
  tree=$work/tree
  mkdir "$tree"
  cp -r "$source_dir/CMakeLists.txt" "$source_dir/vembrel" "$tree"
  if [ "$from" = fetchcontent ]; then
    git -C "$tree" init -q -b main
    git -C "$tree" add .
    git -C "$tree" -c user.name=test -c user.email=test@localhost commit -q -m tree
  fi
  origin+=(-DCONSUMER_VEMBREL_SOURCE="$tree")
fi

# Writes blob.bin, past the clock tick of the last build so that the build
# sees it as changed even on a file system with coarse timestamps.
write_blob() {
  sleep 0.02
  cat > "$project/blob.bin"
}

build() {
  cmake --build "$out" > "$work/build.log" 2>&1 || {
    cat "$work/build.log" >&2
    fail "the build failed"
    exit 1
  }
}

# Every object of the build with its modification time, one per line.
objects() {
  find "$out" -name '*.o' -printf '%P %T@\n' | sort
}

check_programs() {
  local what=$1 program
  { stat -c %s "$project/blob.bin"; cat "$project/blob.bin"; } > "$work/expected"
  for program in "$out"/show_*; do
    "$program" > "$work/seen" || fail "$what: $(basename "$program") ended with status $?"
    cmp -s "$work/expected" "$work/seen" \
      || fail "$what: $(basename "$program") saw $(head -n 1 "$work/seen") bytes, not those of blob.bin:" \
        "$(cmp "$work/expected" "$work/seen" 2>&1)" "$(od -An -c "$work/seen" | head -n 3)"
  done
}

# Builds again and checks which objects were rebuilt: those of the arrays
# (their sources are named after the symbol, blob) or none.
check_rebuilt() {
  local what=$1 expected=$2 before rebuilt arrays
  before=$(objects)
  build
  rebuilt=$(comm -13 <(echo "$before") <(objects) | cut -d' ' -f1)
  arrays=$(objects | cut -d' ' -f1 | grep '/blob\.[^/]*\.o$' || true)
  case $expected in
    arrays) expected=$arrays ;;
    none) expected= ;;
  esac
  [ "$rebuilt" = "$expected" ] \
    || fail "$what: rebuilt [${rebuilt//$'\n'/ }], expected [${expected//$'\n'/ }]"
  check_programs "$what"
}

for byte in $(seq 0 255); do printf '%b' "\\$(printf %03o "$byte")"; done | write_blob
configure() {
  cmake -S "$project" -B "$1" -G "$generator" \
    -DCMAKE_C_COMPILER="$c_compiler" -DCMAKE_CXX_COMPILER="$cxx_compiler" \
    -DCONSUMER_LANGUAGES="$languages" -DCONSUMER_VEMBREL_VERSION="$vembrel_version" \
    -DCONSUMER_WARNINGS="$warnings" "${origin[@]}" \
    ${CONSUMER_C_STANDARD:+-DCMAKE_C_STANDARD="$CONSUMER_C_STANDARD" -DCMAKE_C_EXTENSIONS=OFF} \
    ${CONSUMER_UNITY_BUILD:+-DCMAKE_UNITY_BUILD=ON} \
    "${@:2}"
}
configure "$out" > "$work/configure.log" 2>&1 || {
  cat "$work/configure.log" >&2
  exit 1
}
cache=$out/CMakeCache.txt
if [ "$from" = package ]; then
  found=$(sed -n 's/^vembrel_DIR:PATH=//p' "$cache")
  [ "$found" = "$root/usr/share/cmake/vembrel" ] || fail "found the package in \"$found\""
else
  # The project's own settings stay, and nothing of the tree's other
  # programs, their libraries or its options comes in.
  grep -qx 'CMAKE_INSTALL_PREFIX:PATH=/usr/local' "$cache" \
    || fail "the install prefix became $(grep '^CMAKE_INSTALL_PREFIX:' "$cache")"
  grep -qx 'CMAKE_BUILD_TYPE:STRING=' "$cache" \
    || fail "the build type became $(grep '^CMAKE_BUILD_TYPE:' "$cache")"
  strangers=$(grep -i -E '^[^#/]*(newt|slang|gtest|intl|msgfmt|quarvel|vembrel)' "$cache" \
    | grep -v -E '^(CONSUMER_|quarvel_(BINARY|SOURCE|IS_TOP_LEVEL)|FETCHCONTENT_)' || true)
  [ -z "$strangers" ] || fail "cache entries of the tree: ${strangers//$'\n'/ }"
  # Nor does a project in C++ alone get a C compiler enabled by the tree.
  if [ "$languages" = CXX ] && grep -q '^CMAKE_C_FLAGS:' "$cache"; then
    fail "the tree enabled C in a project in C++ alone"
  fi
fi
build
check_programs "the bytes 0 to 255"

# The arrays' sections, alignment, type and size, from each program's
# symbol table, and a stack that is not executable, from its headers.
symbol_of() { objdump -t "$1" | awk '$NF == "blob"'; }
for program in "$out"/show_*; do
  name=$(basename "$program")
  read -r address _ type section size _ < <(symbol_of "$program")
  case $name in
    show_const_*) expected=.rodata ;;
    *) expected=.data ;;
  esac
  [ "$section" = "$expected" ] || fail "$name: blob is in \"$section\", not $expected"
  if [[ $name = show_const_* ]] && [ $((16#$address % 256)) -ne 0 ]; then
    fail "$name: blob at 0x$address is not aligned to 256 bytes"
  fi
  [ "$type" = O ] || fail "$name: blob is of type \"$type\", not an object (O)"
  [ $((16#$size)) -eq 256 ] || fail "$name: blob has the size $((16#$size)), not 256"
  stack=$(readelf -lW "$program" | awk '$1 == "GNU_STACK" { print $7 }')
  [ "$stack" = RW ] || fail "$name: the stack is \"$stack\", not RW"
done

if [ "$from" != package ]; then
  program=$(find "$out" -type f -name vembrel -perm -u+x)
  version=$(cd "$(dirname "$program")" && ./vembrel -V) || fail "the tree's vembrel -V ended with status $?"
  [ "$version" = "./vembrel (ZUNTAR) $vembrel_version" ] || fail "the tree's vembrel -V printed: $version"
  DESTDIR=$work/stage cmake --install "$out" > "$work/install.log" 2>&1 \
    || { cat "$work/install.log" >&2; fail "the project's install failed"; }
  installed=$(find "$work/stage" ! -type d 2>/dev/null || true)
  [ -z "$installed" ] || fail "the project's install holds files of the tree: ${installed//$'\n'/ }"
fi

# One symbol twice in one program: a message of vembrel_embed's own.
if configure "$work/twice" -DCONSUMER_EMBED_TWICE=ON > "$work/twice.log" 2>&1; then
  fail "a symbol embedded twice was taken"
else
  # CMake folds the message over several lines.
  tr -s ' \n' '  ' < "$work/twice.log" \
    | grep -q 'vembrel_embed: show_cxx holds blob already, made of [^ ]*/blob.bin; give [^ ]*/unrelated.cpp another symbol' || { cat "$work/twice.log" >&2; fail "a symbol embedded twice gave no message of ours"; }
fi

# A toolchain that cannot take .incbin in: a message that says why.
source_language=CXX
[[ ";$languages;" != *";C;"* ]] || source_language=C
for setting in "CMAKE_C_COMPILER_ID=MSVC;CMAKE_CXX_COMPILER_ID=MSVC|the $source_language compiler here is MSVC." \
    "CMAKE_${source_language}_COMPILER_FRONTEND_VARIANT=MSVC|with the options of MSVC." \
    "CMAKE_EXECUTABLE_FORMAT=MACHO|the target here takes \"MACHO\" executables"; do
  expected=${setting#*|}
  if configure "$work/toolchain" -DCONSUMER_TOOLCHAIN_AS="${setting%%|*}" > "$work/toolchain.log" 2>&1; then
    fail "INCBIN was taken with ${setting%%|*}"
  elif ! tr -s ' \n' '  ' < "$work/toolchain.log" | grep -qF "vembrel_embed: INCBIN"; then
    cat "$work/toolchain.log" >&2
    fail "${setting%%|*}: no message of vembrel_embed's own"
  else
    tr -s ' \n' '  ' < "$work/toolchain.log" | grep -qF "$expected" \
      || fail "${setting%%|*}: the message does not say \"$expected\": $(cat "$work/toolchain.log")"
    tr -s ' \n' '  ' < "$work/toolchain.log" | grep -qF "Leave out INCBIN" \
      || fail "${setting%%|*}: the message does not say what to do instead"
  fi
  rm -rf "$work/toolchain"
done

check_rebuilt "a build with nothing changed" none
printf 'edited: other bytes, \0\377, another size\n' | write_blob
check_rebuilt "an edited file" arrays
write_blob < /dev/null
check_rebuilt "an empty file" arrays
printf 'x' | write_blob
check_rebuilt "one byte after the empty file" arrays
