#!/usr/bin/env bash
# The completion of vembrel, loaded on top of bash-completion as an
# interactive shell loads it, offers the options and nothing else: no file
# names for the symbol operand.
#   completion.sh COMPLETION-SCRIPT
set -u
script=$1
framework=/usr/share/bash-completion/bash_completion
[ -r "$framework" ] || { echo "bash-completion is not installed ($framework)"; exit 1; }

# Neither is followed: the framework lies outside the tree, and the script
# under test comes as an argument.
# shellcheck source=/dev/null
source "$framework" || exit 1
# shellcheck source=/dev/null
source "$script" || exit 1

status=0
registration=$(complete -p vembrel 2>/dev/null) || { echo "no completion registered for vembrel"; exit 1; }
case $registration in
  *' -o default'* | *' -o bashdefault'* | *' -o filenames'* | *' -f '* | *' -A file'*)
    echo "vembrel completes file names: $registration"; status=1 ;;
esac
function=$(sed -n 's/.* -F \([^ ]*\) .*/\1/p' <<<"$registration")

# A directory whose file names would show if files were completed.
cd "$(mktemp -d)" || exit 1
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
    printf '"%s": got "%s", want "%s"\n' "$line" "$got" "$want"
    status=1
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
rm -f logo.png ./-h-file ./--help-file
exit "$status"
