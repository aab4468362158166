#!/usr/bin/env bash
# Runs the translation recipe of quarvel.d(5) as a reader copies it from
# the formatted page: the extraction of the names of the page's example
# file mytool into mytool.pot, msginit, then msgfmt --check, which must
# succeed and say nothing on standard error. The template must hold each
# name as its msgid, also one with a quote and a backslash.
#   translation-recipe.sh PAGE
set -euo pipefail
source "$(dirname "$0")/../support/testlib.sh"
page=$1
work=$(temporary_directory)
cd "$work"
formatted_page "$page" mandoc > formatted

display_with "# Tools of the mytool package." formatted > mytool ||
  fail_now "the page shows no example file mytool"
echo '/bin/true|Say "hi" \ bye|mytool' >> mytool
for step in extract:"sed 's/[#" initialize:"msginit " compile:"msgfmt "; do
  display_with "${step#*:}" formatted > "${step%%:*}.sh" ||
    fail_now "the page shows no command starting \"${step#*:}\""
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
