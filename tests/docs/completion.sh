#!/usr/bin/env bash
# The completion of vembrel, loaded on top of bash-completion as an
# interactive shell loads it, offers the options and nothing else: no file
# names for the symbol operand.
#   completion.sh COMPLETION-SCRIPT
set -u
source "$(dirname "$0")/../support/testlib.sh"
script=$1
framework=/usr/share/bash-completion/bash_completion
[ -r "$framework" ] || fail_now "bash-completion is not installed ($framework)"

# Neither is followed: the framework lies outside the tree, and the script
# under test comes as an argument.
# shellcheck source=/dev/null
source "$framework" || exit 1
# shellcheck source=/dev/null
source "$script" || exit 1

registration=$(complete -p vembrel 2>/dev/null) || fail_now "no completion registered for vembrel"
case $registration in
  *' -o default'* | *' -o bashdefault'* | *' -o filenames'* | *' -f '* | *' -A file'*)
    fail "vembrel completes file names: $registration" ;;
esac
function=$(sed -n 's/.* -F \([^ ]*\) .*/\1/p' <<<"$registration")

# A directory whose file names would show if files were completed.
names=$(temporary_directory)
cd "$names" || exit 1
touch -- logo.png -h-file --help-file

# command line up to the cursor <TAB> the completions expected, sorted
while IFS=$'\t' read -r line want; do
  read -ra COMP_WORDS <<<"$line"
  [[ $line == *' ' ]] && COMP_WORDS+=('')
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE=$line COMP_POINT=${#line}
  COMPREPLY=()
  cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
  "$function" vembrel "$cur" "$prev"
  got=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd ' ')
  if [ "$got" != "$want" ]; then
    fail "\"$line\": got \"$got\", want \"$want\""
  fi
done <<'EOF_TABLE'
vembrel -	--help --version -V -h
vembrel --	--help --version
vembrel --h	--help
vembrel --v	--version
vembrel -V	-V
vembrel -x	
vembrel 	
vembrel lo	
vembrel logo -	--help --version -V -h
vembrel -- -	
vembrel -- logo 	
EOF_TABLE
