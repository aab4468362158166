#!/usr/bin/env bash
# Builds the project in consumer/ against a DESTDIR install of this build,
# with find_package(vembrel) and vembrel_embed(), and runs its programs on
# a sequence of contents of the embedded file: each time they must see the
# file's bytes and size, and only the objects of the arrays are rebuilt.
#   consumer.sh BUILD_DIR GENERATOR C_COMPILER CXX_COMPILER VEMBREL_VERSION LANGUAGE...
set -euo pipefail
source "$(dirname "$0")/../support/testlib.sh"
build_dir=$1 generator=$2 c_compiler=$3 cxx_compiler=$4 vembrel_version=$5
shift 5
languages=$(IFS=';'; echo "$*")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(temporary_directory)
root=$work/root project=$work/project out=$work/build
DESTDIR=$root cmake --install "$build_dir" --prefix /usr >/dev/null
cp -r "$here/consumer" "$project"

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
cmake -S "$project" -B "$out" -G "$generator" \
  -DCMAKE_C_COMPILER="$c_compiler" -DCMAKE_CXX_COMPILER="$cxx_compiler" \
  -DCONSUMER_LANGUAGES="$languages" -DCONSUMER_VEMBREL_VERSION="$vembrel_version" \
  -DCMAKE_PREFIX_PATH="$root/usr" > "$work/configure.log" 2>&1 || {
  cat "$work/configure.log" >&2
  exit 1
}
found=$(sed -n 's/^vembrel_DIR:PATH=//p' "$out/CMakeCache.txt")
[ "$found" = "$root/usr/share/cmake/vembrel" ] || fail "found the package in \"$found\""
build
check_programs "the bytes 0 to 255"

check_rebuilt "a build with nothing changed" none
printf 'edited: other bytes, \0\377, another size\n' | write_blob
check_rebuilt "an edited file" arrays
write_blob < /dev/null
check_rebuilt "an empty file" arrays
printf 'x' | write_blob
check_rebuilt "one byte after the empty file" arrays
