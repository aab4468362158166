#!/usr/bin/env bash
# Runs the translation recipe of quarvel.d(5) as a reader copies it from
# the formatted page: the extraction of the names of the page's example
# file mytool into mytool.pot, msginit, then msgfmt --check, which must
# succeed and say nothing on standard error. The template must hold each
# name as its msgid, also one with a quote and a backslash.
#   translation-recipe.sh PAGE
set -euo pipefail
page=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0

fail() {
  printf 'FAIL: %s\n' "$*" >&2
  failures=$((failures + 1))
}

mandoc -T ascii "$page" | col -bx > formatted

# The display that holds a line starting with the text $1, without its
# indentation: the lines around that one that are blank or indented at
# least as far.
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
    }' formatted
}

display_with "# Tools of the mytool package." > mytool ||
  { echo "FAIL: the page shows no example file mytool" >&2; exit 1; }
echo '/bin/true|Say "hi" \ bye|mytool' >> mytool
for step in extract:"sed 's/[#" initialize:"msginit " compile:"msgfmt "; do
  display_with "${step#*:}" > "${step%%:*}.sh" ||
    { echo "FAIL: the page shows no command starting \"${step#*:}\"" >&2; exit 1; }
done

# Each command as the page has it; standard error is kept for the checks.
run() {
  bash "$1.sh" 2> "$1.err" || { fail "$1 ended with status $?:"; cat "$1.err" >&2; }
}
run extract
run initialize
run compile
if [ -s compile.err ]; then
  fail "msgfmt --check reports:"
  cat compile.err >&2
fi
[ -s de.mo ] || fail "the recipe compiled no de.mo"

expected=$(grep -v '^#' mytool | cut -d'|' -f2)
# The inner sh expands $MSGEXEC_MSGID, which msgexec sets for each message.
# shellcheck disable=SC2016
msgids=$(msgexec -i mytool.pot sh -c 'printf "%s\n" "$MSGEXEC_MSGID"' | sed 1d)
[ "$msgids" = "$expected" ] || fail "the template's msgids are [$msgids], not [$expected]"
[ "$failures" -eq 0 ]
