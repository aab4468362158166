#!/usr/bin/env bash
# A translation carries the header that a translation team expects: the
# project and its version, the creation date of the template it was merged
# with, a revision date not before it, a translator and a team that can be
# written to (not the address for bugs), UTF-8, and the plural rule of its
# language. Its copyright holder is the template's, in the file's comment
# and in every text that names it, such as the root line of setup.
#   po-headers.sh LL.po TEMPLATE.pot VERSION
set -u
source "$(dirname "$0")/../support/testlib.sh"
po=$1 pot=$2 version=$3
lang=$(basename "$po" .po)
fail_context=$po

# The plural rules of gettext's manual, for the languages shipped.
declare -A plural_rule=(
  [de]='nplurals=2; plural=(n != 1);'
  [es]='nplurals=2; plural=(n != 1);'
  [fr]='nplurals=2; plural=(n > 1);'
  [hi]='nplurals=2; plural=(n > 1);'
  [ja]='nplurals=1; plural=0;'
)

# The value of header field $1 of file $2, one line of the header as
# msgmerge and xgettext write it.
field() {
  sed -n "s/^\"$1: \\(.*\\)\\\\n\"\$/\\1/p" "$2"
}
seconds() { date -u -d "$1" +%s 2>/dev/null || echo invalid; }

holder=$(sed -n 's/^# Copyright (C) [0-9YEAR]* \(.*\)$/\1/p' "$pot")
[ -n "$holder" ] || fail "the template $pot names no copyright holder"
grep -qx "# Copyright (C) [0-9]\{4\} $holder" "$po" ||
  fail "the copyright line does not name \"$holder\""

[ "$(field Project-Id-Version "$po")" = "quarvel $version" ] ||
  fail "Project-Id-Version is \"$(field Project-Id-Version "$po")\", not \"quarvel $version\""

created=$(field POT-Creation-Date "$po")
[ "$created" = "$(field POT-Creation-Date "$pot")" ] ||
  fail "POT-Creation-Date $created is not the template's: merge it with msgmerge"
revised=$(field PO-Revision-Date "$po")
if [ "$(seconds "$revised")" = invalid ] || [ "$(seconds "$created")" = invalid ]; then
  fail "the dates \"$created\" and \"$revised\" do not read as dates"
elif [ "$(seconds "$revised")" -lt "$(seconds "$created")" ]; then
  fail "PO-Revision-Date $revised is before POT-Creation-Date $created"
fi

bugs=$(field Report-Msgid-Bugs-To "$po")
for name in Last-Translator Language-Team; do
  value=$(field "$name" "$po")
  [[ $value =~ ^[^\<\>]+\ \<[^@\ \<\>]+@[^@\ \<\>]+\>$ ]] ||
    fail "$name is \"$value\", not NAME <ADDRESS>"
  case $value in *"<$bugs>"*) fail "$name gives the address for bugs, $bugs" ;; esac
done

[ "$(field Content-Type "$po")" = 'text/plain; charset=UTF-8' ] || fail "the charset is not UTF-8"
if [ -z "${plural_rule[$lang]+set}" ]; then
  fail "no plural rule is known here for \"$lang\": add it to this check"
elif [ "$(field Plural-Forms "$po")" != "${plural_rule[$lang]}" ]; then
  fail "Plural-Forms is \"$(field Plural-Forms "$po")\", not \"${plural_rule[$lang]}\""
fi

# Every text whose English names the holder keeps its notice as it stands.
# The inner sh expands $MSGEXEC_MSGID, set by msgexec for each message.
# shellcheck disable=SC2016
output=$(HOLDER=$holder msgexec -i "$po" sh -c '
  notice=$(printf "%s" "$MSGEXEC_MSGID" | grep -o "(C) [0-9]* $HOLDER") || exit 0
  translation=$(cat)
  case $translation in
    *"$notice"*) ;;
    *) printf "the translation of \"%s\" drops \"%s\": %s\n" "$MSGEXEC_MSGID" "$notice" "$translation" ;;
  esac')
[ -z "$output" ] || fail "$output"
