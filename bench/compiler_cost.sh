#!/usr/bin/env bash
# What an embedded file costs the build: for random inputs of 1, 8 and
# 32 MiB, vembrel's own time, then the time and peak memory of compiling
# its array with gcc and clang, as C and as C++, beside the same bytes as
# one string literal, taken in by .incbin, by ld -r -b binary and by
# objcopy -I binary (GNU and LLVM). Then the build of a CMake project that
# embeds the same file with vembrel_embed(), as a C array and with INCBIN,
# with each C compiler: its time and peak memory, and the goal of INCBIN for
# the largest input, at most a twentieth of the array's time and at most
# 256 MiB. Then the section that each form puts the bytes in, plainly and
# with const, and whether the compilers here have #embed. The figures in
# vembrel(1) come from here.
#
#   bench/compiler_cost.sh BUILD_DIR
#
# BENCH_SIZES_MIB (default "1 8 32") the input sizes; BENCH_COMPILERS
# (default "gcc clang") the C compilers, each with its C++ compiler (g++,
# clang++); BENCH_REPETITIONS (default 5) runs of vembrel. Every compile
# runs once: at 32 MiB one takes a minute and several GiB.
set -euo pipefail
export LC_ALL=C
source "$(dirname "${BASH_SOURCE[0]}")/timing.bash"

build_dir=$(cd "${1:?usage: bench/compiler_cost.sh BUILD_DIR}" && pwd)
vembrel=$build_dir/vembrel/vembrel
read -r -a sizes <<< "${BENCH_SIZES_MIB:-1 8 32}"
read -r -a compilers <<< "${BENCH_COMPILERS:-gcc clang}"
repetitions=${BENCH_REPETITIONS:-5}

die() { echo "compiler_cost.sh: $*" >&2; exit 1; }
[ -x "$vembrel" ] || die "no $vembrel; build first"
[ -x /usr/bin/time ] || die "/usr/bin/time is missing (Debian package time)"
for tool in "${compilers[@]}" ld objcopy objdump ninja; do
  command -v "$tool" > /dev/null || die "$tool is missing"
done
# The C++ compiler that goes with a C compiler.
cxx_of() { case $1 in gcc*) echo "g++${1#gcc}" ;; clang*) echo "clang++${1#clang}" ;; *) echo c++ ;; esac; }

work=$(mktemp -d "${TMPDIR:-/tmp}/compiler-cost.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

# The project that embeds the file "input" with the installed package, in
# the program array as a C array and in the program incbin with INCBIN.
DESTDIR=$work/root cmake --install "$build_dir" --prefix /usr > /dev/null
mkdir project
printf '#include <stdio.h>\n#include "blob.h"\nint main(void)\n{\n  return fwrite(blob, 1, blob_size, stdout) == blob_size ? 0 : 1;\n}\n' \
  > project/main.c
cat > project/CMakeLists.txt <<'PROJECT'
cmake_minimum_required(VERSION 3.18)
project(embed_cost C)
find_package(vembrel REQUIRED)
add_executable(array main.c)
vembrel_embed(array blob ${CMAKE_SOURCE_DIR}/../input)
add_executable(incbin main.c)
vembrel_embed(incbin blob ${CMAKE_SOURCE_DIR}/../input INCBIN)
PROJECT
# Builds each program of the project from nothing with the C compiler CC,
# and prints its time and peak memory; checks that it holds the bytes.
# Sets build_seconds and build_kib to the figures, by program.
declare -A build_seconds=() build_kib=()
build_project() {
  local cc=$1 program seconds kib
  rm -rf project-build
  cmake -S project -B project-build -G Ninja -DCMAKE_C_COMPILER="$cc" \
    -DCMAKE_PREFIX_PATH="$work/root/usr" > /dev/null
  for program in array incbin; do
    read -r seconds kib < <(cost_of cmake --build project-build --target "$program")
    build_seconds[$program]=$seconds build_kib[$program]=$kib
    printf '  %-34s %7.2f s, peak %5.0f MiB\n' "build with vembrel_embed(), $program" \
      "$seconds" "$((kib / 1024))"
    cmp -s input <("project-build/$program") \
      || die "$cc: the program $program does not hold the bytes of the file"
  done
}

# Runs a command in the work directory; prints its wall time in seconds
# and its peak resident memory in KiB.
cost_of() {
  /usr/bin/time -f '%e %M' -o cost "$@" > /dev/null
  cat cost
}
# Prints one line of figures: what was measured, seconds, peak MiB.
report() {
  local what=$1 seconds kib
  shift
  read -r seconds kib < <(cost_of "$@")
  printf '  %-34s %7.2f s, peak %5.0f MiB\n' "$what" "$seconds" "$((kib / 1024))"
}

# The bytes of section SECTION of an object file, to compare forms by.
section_bytes() { objcopy -O binary -j "$2" "$1" /dev/stdout; }

# The section that holds SYMBOL in an object file.
section_of() { objdump -t "$1" | awk -v symbol="$2" '$NF == symbol { print $(NF - 2); exit }'; }

# The forms, written from the input file "input".
write_forms() {
  local size=$1
  "$vembrel" blob < input > array.c
  cp array.c array.cpp
  { printf 'const '; cat array.c; } > const_array.c
  # One string literal of octal escapes, filling the array exactly, so
  # that C drops the terminating NUL.
  {
    printf 'unsigned char blob[%d] = "' "$size"
    od -An -v -to1 -w"$size" input | tr -d '\n' | tr ' ' '\134'
    printf '";\n'
  } > string.c
  printf '\t.section .rodata\n\t.global blob\nblob:\n\t.incbin "input"\n\t.section .note.GNU-stack, "", %%progbits\n' > incbin.s
}

goals=()
for mib in "${sizes[@]}"; do
  size=$((mib * 1024 * 1024))
  head -c "$size" /dev/urandom > input
  write_forms "$size"
  run_vembrel() { "$vembrel" blob < input > /dev/null; }
  times=()
  for ((i = 0; i < repetitions; i++)); do
    times+=("$(time_of run_vembrel)")
  done
  echo "$mib MiB of random bytes"
  printf '  %-34s %7.2f s\n' vembrel "$(printf '%s\n' "${times[@]}" | median)"
  for cc in "${compilers[@]}"; do
    cxx=$(cxx_of "$cc")
    report "$cc -c on the array" "$cc" -c -o array.o array.c
    report "$cxx -c on the array" "$cxx" -c -o array_cxx.o array.cpp
    report "$cc -c on one string literal" "$cc" -c -o string.o string.c
    report "$cc -c on .incbin" "$cc" -c -o incbin.o incbin.s
    cmp -s <(section_bytes array.o .data) <(section_bytes string.o .data) \
      || die "$cc: the array and the string literal hold different bytes"
    cmp -s input <(section_bytes incbin.o .rodata) || die "$cc: .incbin holds other bytes"
    build_project "$cc"
    if [ "$mib" = "${sizes[-1]}" ]; then
      time_ratio=$(awk -v a="${build_seconds[incbin]}" -v b="${build_seconds[array]}" 'BEGIN { printf "%.4f", a / b }')
      goals+=("$(printf '%s MiB, %s: INCBIN builds in %sx the time of the C array (goal <= 0.05x): %s' \
        "$mib" "$cc" "$time_ratio" "$(awk -v r="$time_ratio" 'BEGIN { print r <= 0.05 ? "met" : "NOT met" }')")")
      goals+=("$(printf '%s MiB, %s: INCBIN builds in %d MiB at the peak, the C array in %d MiB (goal <= 256 MiB): %s' \
        "$mib" "$cc" "$((build_kib[incbin] / 1024))" "$((build_kib[array] / 1024))" \
        "$( [ "${build_kib[incbin]}" -le $((256 * 1024)) ] && echo met || echo NOT met)")")
    fi
  done
  report "ld -r -b binary" ld -r -b binary -z noexecstack -o ld.o input
  report "objcopy -I binary" objcopy -I binary -O elf64-x86-64 input objcopy.o
  if command -v ld.lld > /dev/null; then
    report "ld.lld -r -b binary" ld.lld -r -b binary -m elf_x86_64 -z noexecstack -o lld.o input
  fi
  if command -v llvm-objcopy > /dev/null; then
    report "llvm-objcopy -I binary" llvm-objcopy -I binary -O elf64-x86-64 input llvm_objcopy.o
  fi
  for object in ld.o objcopy.o lld.o llvm_objcopy.o; do
    [ ! -e "$object" ] || cmp -s input <(section_bytes "$object" .data) || die "$object holds other bytes"
  done
  rm -f ./*.o
done

# Where each form puts the bytes, on a small input.
head -c 4096 /dev/urandom > input
write_forms 4096
cc=${compilers[0]}
"$cc" -c -o array.o array.c
"$cc" -c -o const_array.o const_array.c
"$cc" -c -o string.o string.c
"$cc" -c -o incbin.o incbin.s
ld -r -b binary -z noexecstack -o ld.o input
objcopy -I binary -O elf64-x86-64 input objcopy.o
objcopy -I binary -O elf64-x86-64 --rename-section .data=.rodata,alloc,load,readonly,data,contents \
  input objcopy_rodata.o
echo "sections that hold the bytes ($cc):"
printf '  %-34s %s\n' "the array" "$(section_of array.o blob)" \
  "the array after const" "$(section_of const_array.o blob)" \
  "one string literal" "$(section_of string.o blob)" \
  ".incbin after .section .rodata" "$(section_of incbin.o blob)" \
  "ld -r -b binary" "$(section_of ld.o _binary_input_start)" \
  "objcopy -I binary" "$(section_of objcopy.o _binary_input_start)" \
  "objcopy --rename-section" "$(section_of objcopy_rodata.o _binary_input_start)"

echo "#embed:"
printf 'unsigned char blob[] = {\n#embed "input"\n};\n' > embed.c
cp embed.c embed.cpp
for cc in "${compilers[@]}"; do
  cxx=$(cxx_of "$cc")
  for compiler in "$cc -std=c2x -c embed.c" "$cxx -std=c++2b -c embed.cpp"; do
    if $compiler -o embed.o 2> embed.log; then
      verdict=compiles
    else
      verdict="fails: $(grep -m 1 -o 'error: .*' embed.log || head -n 1 embed.log)"
    fi
    printf '  %-34s %s\n' "${compiler% -c *}" "$verdict"
  done
done
echo
printf '%s\n' "${goals[@]}"
echo
for cc in "${compilers[@]}"; do
  echo "$cc: $("$cc" --version | head -n 1)"
done
