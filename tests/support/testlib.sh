# Bash library for the test scripts: failures noted as they come, the
# script's status made from them, skipping, temporary directories removed
# at exit, and manual pages formatted and their displays read off.
#
#   fail MESSAGE...               notes a failure, "FAIL: MESSAGE" on
#                                 standard error; the script goes on
#   fail_now MESSAGE...           the same, and ends the script
#   expect_equal WHAT ACTUAL EXPECTED
#                                 fails unless ACTUAL is EXPECTED
#   skip REASON...                ends the script as skipped (status 77)
#   need_test_locale NAME         skips the script unless the locale
#                                 NAME.UTF-8, made by make_test_locales.sh
#                                 into QUARVEL_TEST_LOCALES, can be loaded
#   temporary_directory           makes a directory and prints its path;
#                                 it goes, with all it holds, when the
#                                 script exits
#   at_exit COMMAND [ARG...]      runs the command when the script exits,
#                                 the last one given first
#   formatted_page PAGE mandoc|groff
#                                 prints the manual page as a reader sees
#                                 it, plain characters with blanks for tabs,
#                                 formatted by mandoc or by groff (as man
#                                 formats it)
#   display_with TEXT FILE        prints the display of FILE, a formatted
#                                 page, that holds a line starting with
#                                 TEXT, without its indentation; fails
#                                 where no line starts so
#   $failures                     the failures noted so far
#   $fail_context                 when set, begins every failure message
#
# A script that noted a failure ends with status 1, whatever its last
# command said; otherwise it keeps its status. The exit commands run only
# in the script itself, never in its subshells, and one that fails does
# not keep the others from running.

failures=0
fail_context=''
testlib_exit_commands=()
# The temporary directories carry the script's process ID, which its
# subshells share, so that the script finds at exit those they made.
testlib_temporary=${TMPDIR:-/tmp}/test.$$

fail() {
  printf 'FAIL: %s%s\n' "${fail_context:+$fail_context: }" "$*" >&2
  failures=$((failures + 1))
}

fail_now() {
  fail "$@"
  exit 1
}

expect_equal() {
  [ "$2" == "$3" ] && return 0
  fail "$1"
  printf '  expected: %q\n  actual:   %q\n' "$3" "$2" >&2
}

skip() {
  printf '%s\n' "$*" >&2
  exit 77
}

need_test_locale() {
  if ! LOCPATH=${QUARVEL_TEST_LOCALES:-} LC_ALL=$1.UTF-8 locale charmap 2>/dev/null |
    grep -qx UTF-8; then
    skip "the test locale $1.UTF-8 is not available"
  fi
}

temporary_directory() {
  mktemp -d "$testlib_temporary.XXXXXX" || fail_now "cannot make a temporary directory"
}

# The trap is set again each time, as a library sourced meanwhile may
# have set its own.
at_exit() {
  testlib_exit_commands+=("$(printf '%q ' "$@")")
  trap testlib_exit EXIT
}

testlib_exit() {
  local status=$? i
  for ((i = ${#testlib_exit_commands[@]} - 1; i >= 0; i--)); do
    eval "${testlib_exit_commands[i]}" || true
  done
  rm -rf "$testlib_temporary".*
  if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
  fi
  exit "$status"
}
trap testlib_exit EXIT

formatted_page() {
  case $2 in
    mandoc) mandoc -T ascii "$1" | col -bx ;;
    groff) LC_ALL=C.UTF-8 groff -Tutf8 -mandoc -rcR=1 "$1" | col -bx ;;
    *) echo "no such formatter: $2" >&2; return 1 ;;
  esac
}

# A display is the lines around the first one that starts with the text
# (after its indentation) that are blank or indented at least as far.
display_with() {
  awk -v text="$1" '
    function indentation(line) { match(line, /^ */); return RLENGTH }
    { line[NR] = $0 }
    !found && index($0, text) == indentation($0) + 1 { found = NR }
    END {
      if (!found) exit 1
      depth = indentation(line[found])
      for (first = found; first > 1; first--)
        if (line[first - 1] != "" && indentation(line[first - 1]) < depth) break
      for (last = found; last < NR; last++)
        if (line[last + 1] != "" && indentation(line[last + 1]) < depth) break
      while (line[first] == "") first++
      while (line[last] == "") last--
      for (i = first; i <= last; i++) print substr(line[i], depth + 1)
    }' "$2"
}
