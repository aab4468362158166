#!/usr/bin/env bash
# Every message of quarvel-check in its template, the usage text apart, is
# shown in its manual page, each conversion ("%s", "%d", ...) standing for
# a word of the page such as FILE or REASON.
#   check-messages.sh PAGE TEMPLATE
set -u
source "$(dirname "$0")/../support/testlib.sh"
page=$1 template=$2

squeeze() { tr -s ' \t\n' '   '; }
formatted=$(LC_ALL=C.UTF-8 groff -Tutf8 -mandoc -rLL=500n "$page" 2>&1 | col -bx | squeeze)

# Whether the page shows the message, each conversion matching one word.
shows() {
  FORMATTED=$formatted MESSAGE=$1 perl -e '
    my @parts = split /%[0-9]*[jz]?[sduo]/, $ENV{MESSAGE}, -1;
    my $pattern = join "\\S+", map { quotemeta } @parts;
    exit($ENV{FORMATTED} =~ /$pattern/ ? 0 : 1);'
}

# The template's messages, each ended by a NUL; its header names no
# charset yet, so one is given.
messages() {
  # shellcheck disable=SC2016 # msgexec's shell expands the variable
  sed 's/charset=CHARSET/charset=UTF-8/' "$template" |
    msgexec -i - sh -c 'printf "%s\0" "${MSGEXEC_MSGID_PLURAL:-$MSGEXEC_MSGID}"'
}

count=0
while IFS= read -r -d '' message; do
  message=${message%$'\n'}
  # The header, and the usage text, which spans several lines.
  if [ -z "$message" ] || [[ $message == *$'\n'* ]]; then
    continue
  fi
  count=$((count + 1))
  if ! shows "$message"; then
    fail "$(basename "$page") does not show the message: $message"
  fi
done < <(messages)
[ "$count" -gt 0 ] || fail "no one-line messages in $template"
