#!/usr/bin/env bash
# The command blocks of the README and HACKING, taken as a reader copies
# them, are bash, and name only what exists: each ./dev command and option
# is one that dev's usage shows, each build target one of the build, each
# -D setting a cache variable of the build, and each program named by a
# path of the tree is there (build/ standing for the build directory).
#   doc-commands.sh SOURCE_DIR BUILD_DIR FILE...
set -u
source "$(dirname "$0")/../support/testlib.sh"
source_dir=$1 build_dir=$2
shift 2

usage=$("$source_dir/dev" help) || fail_now "./dev help ended with status $?"
targets=$(cmake --build "$build_dir" --target help | sed -n 's/^\.\.\. \([^ ]*\).*/\1/p; s/^\([^ :]*\): .*/\1/p')
settings=$(sed -n 's/^\([A-Za-z_][A-Za-z0-9_]*\):[A-Z]*=.*/\1/p' "$build_dir/CMakeCache.txt")
work=$(temporary_directory)

# The indented blocks of a Markdown file, each ended by a line "--".
blocks() {
  awk '
    /^    / && (blank || inside) { print substr($0, 5); inside = 1; blank = 0; next }
    /^$/ { blank = 1; next }
    { if (inside) print "--"; inside = 0; blank = 0 }
    END { if (inside) print "--" }' "$1"
}

# Checks one command line of FILE, its comment and quotes taken off.
check_line() {
  local file=$1 line=$2 words word usage_line program
  read -ra words <<<"$line"
  # Variables set for the command come before its program.
  while [[ ${words[0]:-} =~ ^[A-Za-z_][A-Za-z0-9_]*= ]]; do words=("${words[@]:1}"); done
  [ ${#words[@]} -gt 0 ] || return 0
  program=${words[0]}
  if [ "$program" = ./dev ]; then
    usage_line=$(grep -E "^ *\./dev ${words[1]:-}( |$)" <<<"$usage") ||
      { fail "$file: ./dev has no command \"${words[1]:-}\": $line"; return; }
    for word in "${words[@]:2}"; do
      case $word in
        -*) grep -qF -- "$word" <<<"$usage_line" ||
          fail "$file: ./dev ${words[1]} takes no option $word: $line" ;;
      esac
    done
  fi
  local i
  for ((i = 0; i < ${#words[@]}; i++)); do
    word=${words[i]}
    if [ "$word" = --target ] && ! grep -qxF -- "${words[i + 1]:-}" <<<"$targets"; then
      fail "$file: the build has no target \"${words[i + 1]:-}\": $line"
    fi
    if [[ $program == cmake && $word =~ ^-D([A-Za-z_0-9]+)= ]] &&
      ! grep -qxF "${BASH_REMATCH[1]}" <<<"$settings"; then
      fail "$file: the build has no setting ${BASH_REMATCH[1]}: $line"
    fi
  done
  case $program in
    build/*) [ -e "$build_dir/${program#build/}" ] || fail "$file: the build has no $program: $line" ;;
    */*) [ -e "$source_dir/$program" ] || fail "$file: the tree has no $program: $line" ;;
  esac
}

for document in "$@"; do
  name=$(basename "$document")
  count=0
  block=''
  while IFS= read -r line; do
    if [ "$line" != -- ]; then
      block+=$line$'\n'
      continue
    fi
    count=$((count + 1))
    printf '%s' "$block" > "$work/block"
    bash -n "$work/block" 2>"$work/error" ||
      fail "$name: a block is not bash: $(cat "$work/error")"$'\n'"$block"
    # One line for each command: continued lines joined, comments and
    # quoting taken off as bash reads them.
    while IFS= read -r line; do
      check_line "$name" "$line"
    done < <(sed -e ':a' -e '/\\$/N; s/\\\n//; ta' "$work/block" | sed 's/\(^\|[[:space:]]\)#.*//' | tr -d "'\"")
    block=''
  done < <(blocks "$document")
  [ "$count" -gt 0 ] || fail "$name: no command block found"
done
