#!/usr/bin/env bash
# The other forms of embedding that vembrel(1) gives, copied from the
# formatted page and run as printed by the compilers and tools on this
# machine: the .incbin file, assembled from another directory with the
# assembler's -I and --MD as shown; ld -r -b binary, GNU and LLVM; objcopy
# -I binary with .rodata, GNU and LLVM; #embed. Each object, linked with a
# program that declares its symbols as the page does, must give the bytes
# of the file, in the section that the page names.
#   guidance.sh PAGE
set -euo pipefail
source "$(dirname "$0")/../support/testlib.sh"
page=$1
work=$(temporary_directory)
formatted_page "$page" mandoc > "$work/page"

# The page's line that begins with the text, without its indentation.
line_with() {
  sed -n "s/^ *\\($(printf '%s' "$1" | sed 's/[][\.*^$/]/\\&/g')\\)/\\1/p" "$work/page" | head -n 1
}

cd "$work"
head -c 3000 /dev/urandom > logo.png

# Links main.c, declaring the symbols with the page's line DECLARATION,
# with the objects; the program must write the bytes from START to END.
check_bytes() {
  local what=$1 declaration=$2 start=$3 end=$4
  shift 4
  printf '#include <stdio.h>\n%s\nint main(void)\n{\n  size_t size = (size_t) (%s - %s);\n  return fwrite(%s, 1, size, stdout) == size ? 0 : 1;\n}\n' \
    "$declaration" "$end" "$start" "$start" > main.c
  if ! cc -Wall -Wextra -Werror -o program main.c "$@" 2> link.log; then
    fail "$what: the program does not link: $(cat link.log)"
    return
  fi
  ./program > seen || fail "$what: the program ended with status $?"
  cmp -s "$work/logo.png" seen || fail "$what: the program wrote other bytes than those of logo.png"
}

# The section of an object file that holds SYMBOL.
section_of() { objdump -t "$1" | awk -v symbol="$2" '$NF == symbol { print $(NF - 2); exit }'; }

expect_section() {
  local what=$1 object=$2 symbol=$3 expected=$4 seen
  seen=$(section_of "$object" "$symbol")
  [ "$seen" = "$expected" ] || fail "$what: $symbol is in \"$seen\", not $expected as the page says"
}

# .incbin, from the directory above the file's, where no logo.png lies.
mkdir -p incbin/src
cp logo.png incbin/src/
cd incbin
display_with 'logo:' "$work/page" > src/logo.s || fail "the page shows no .incbin file"
incbin_command=$(line_with 'gcc -c -Wa,-I,src')
incbin_declaration=$(line_with 'extern const unsigned char logo[], logo_end[];')
[ -n "$incbin_command" ] || fail "the page shows no command that assembles logo.s"
if gcc -c -o plain.o src/logo.s 2> /dev/null; then
  fail ".incbin found logo.png beside logo.s, which the page says it does not"
fi
if eval "$incbin_command"; then
  grep -q 'src/logo.png' logo.d || fail "$incbin_command: logo.d does not name src/logo.png: $(cat logo.d)"
  expect_section ".incbin" logo.o logo .rodata
  check_bytes ".incbin (gcc)" "$incbin_declaration" logo logo_end logo.o
else
  fail "$incbin_command failed"
fi
for assembler in clang arm-linux-gnueabihf-gcc; do
  command -v "$assembler" > /dev/null || continue
  "$assembler" -c -Wa,-I,src -o "$assembler.o" src/logo.s 2> as.log \
    || fail ".incbin: $assembler does not assemble the page's file: $(cat as.log)"
done
[ ! -e clang.o ] || check_bytes ".incbin (clang)" "$incbin_declaration" logo logo_end clang.o
cd "$work"

# ld -r -b binary and objcopy -I binary, GNU and LLVM, beside the file.
binary_declaration=$(line_with 'extern const unsigned char _binary_logo_png_start[]')
objcopy_command=$(display_with 'objcopy -I binary -O' "$work/page" | tr -d '\\\n')
for entry in "$(line_with 'ld -r -b binary'):.data" "$(line_with 'ld.lld -r -b binary'):.data" \
    "$objcopy_command:.rodata" "llvm-$objcopy_command:.rodata"; do
  command=${entry%:*} section=${entry##*:}
  tool=${command%% *}
  [ -n "$tool" ] || { fail "the page shows no such command: $entry"; continue; }
  command -v "$tool" > /dev/null || continue
  rm -f logo.o
  eval "$command" 2> tool.log || { fail "$command failed: $(cat tool.log)"; continue; }
  expect_section "$tool" logo.o _binary_logo_png_start "$section"
  check_bytes "$tool" "$binary_declaration" _binary_logo_png_start _binary_logo_png_end logo.o
done

# #embed, where the compiler has it; a compiler without it must say so.
display_with 'unsigned char logo[] = {' "$work/page" > embed.c || fail "the page shows no #embed"
for compiler in gcc clang; do
  command -v "$compiler" > /dev/null || continue
  if "$compiler" -std=c2x -c -o embed.o embed.c 2> embed.log; then
    printf '#include <stdio.h>\nextern unsigned char logo[%d];\nint main(void)\n{\n  return fwrite(logo, 1, sizeof logo, stdout) == sizeof logo ? 0 : 1;\n}\n' \
      "$(stat -c %s logo.png)" > main.c
    if ! { cc -o program main.c embed.o && ./program > seen && cmp -s logo.png seen; }; then
      fail "#embed ($compiler): the array does not hold the bytes of logo.png"
    fi
  else
    grep -q 'invalid preprocessing directive' embed.log \
      || fail "#embed ($compiler): the page's lines fail otherwise than for want of #embed: $(cat embed.log)"
  fi
done

