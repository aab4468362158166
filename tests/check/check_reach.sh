#!/usr/bin/env bash
# quarvel-check run by root on a tree that an ordinary user made: through
# a link or a directory of that user's, nothing of a file that only root
# may read is quoted, neither its lines nor a translation; within --root,
# every link leads into the tree. Needs root, to act as the user too.
#   check_reach.sh     (QUARVEL_CHECK names the program)
set -u
source "$(dirname "$0")/../support/testlib.sh"
check=${QUARVEL_CHECK:?QUARVEL_CHECK must name the quarvel-check under test}
unset LC_ALL LC_MESSAGES LC_CTYPE LC_COLLATE LANGUAGE
export LANG=C.UTF-8
[ "$(id -u)" = 0 ] || skip "only root's report is bounded by what another user owns: run as root"
user=65534
umask 022
work=$(temporary_directory)
chmod 755 "$work"
cd "$work" || exit 1

# Root's own secrets: a description file and a catalogue that only root
# may read, in a directory of root's.
mkdir -p secret/de/LC_MESSAGES
printf '/bin/true|Secret tool\n' > secret/tools
printf 'msgid ""\nmsgstr "Content-Type: text/plain; charset=UTF-8\\n"\n\nmsgid "Tool"\nmsgstr "Secret translation"\n' |
  msgfmt -o secret/de/LC_MESSAGES/tools.mo - || fail_now "msgfmt"
chmod 600 secret/tools secret/de/LC_MESSAGES/tools.mo

# The user's tree: a home of theirs, links to root's secrets in it.
mkdir -p home/pkg
ln -s "$work/secret/tools" home/pkg/absolute
ln -s ../../secret/tools home/pkg/relative
ln -s "$work/secret" home/pkg/directory
dropins=home/pkg/usr/share/quarvel/quarvel.d
mkdir -p "$dropins" home/pkg/usr/share/locale/de/LC_MESSAGES
ln -s "$work/secret/tools" "$dropins/foo"
ln -s ../../../../../../../secret/tools "$dropins/climbing"
printf '/bin/true|Tool|tools\n' > "$dropins/named"
ln -s "$work/secret/de/LC_MESSAGES/tools.mo" home/pkg/usr/share/locale/de/LC_MESSAGES/tools.mo
chown -hR "$user" home
# A link of the user's in a directory of root's, outside any tree.
ln -s secret/tools users-link
chown -h "$user" users-link

quotes_nothing() { # WHAT COMMAND...
  local what=$1 output
  shift
  output=$("$@" 2>&1)
  [[ $output != *Secret* ]] || fail "$what: root's file is quoted: $output"
  printf '%s\n' "$output"
}
expect_line() { # WHAT LINE OUTPUT
  grep -qxF "$2" <<<"$3" || fail "$1: no line \"$2\" in: $3"
}

owned="passes WORK/home, which user ID $user owns: root quotes nothing of it"
for name in absolute relative; do
  output=$(quotes_nothing "$name link" "$check" "home/pkg/$name")
  expect_line "$name link" "home/pkg/$name: not read: the way to it $owned" "${output//$work/WORK}"
done
output=$(quotes_nothing "linked directory" "$check" home/pkg/directory)
expect_line "linked directory" "home/pkg/directory: not read: the way to it $owned" "${output//$work/WORK}"
output=$(quotes_nothing "user's link" "$check" users-link)
expect_line "user's link" \
  "users-link: not read: the way to it passes WORK/users-link, which user ID $user owns: root quotes nothing of it" \
  "${output//$work/WORK}"

# Within --root, the links lead into the tree, where root's file is not.
for name in foo climbing; do
  quotes_nothing "--root, $name" "$check" --root=home/pkg "/usr/share/quarvel/quarvel.d/$name" > /dev/null
done
quotes_nothing "--root, no operand" "$check" --root=home/pkg > /dev/null
output=$(quotes_nothing "--root, linked catalogue" "$check" --root=home/pkg --locale=de \
  /usr/share/quarvel/quarvel.d/named)
expect_line "--root, linked catalogue" 'row 1: " Tool " from home/pkg/usr/share/quarvel/quarvel.d/named:1' "$output"

# A tree that root reaches through the user's link is the user's choice of
# any directory: refused. Through root's own link, it is read.
ln -s "$work/secret" home/tree-link
chown -h "$user" home/tree-link
expect_run() { # WHAT STATUS COMMAND... <<EXPECTED
  local what=$1 status=$2 output actual
  shift 2
  output=$("$@" 2>&1)
  actual=$?
  [ "$actual" = "$status" ] || fail "$what: status $actual, expected $status"
  [ "${output//$work/WORK}" = "$(cat)" ] || fail "$what: the report differs: ${output//$work/WORK}"
}
expect_run "--root through the user's link" 2 "$check" --root=home/tree-link /tools <<EOF
quarvel-check: the staged tree home/tree-link is reached through WORK/home/tree-link, a link that user ID $user owns
EOF
ln -s home/pkg roots-tree-link
output=$(quotes_nothing "--root through root's link" "$check" --root=roots-tree-link)
expect_line "--root through root's link" \
  'row 1: " Tool " from roots-tree-link/usr/share/quarvel/quarvel.d/named:1' "$output"

# Root's own files, through root's own links, are read as before.
ln -s secret/tools roots-link
output=$("$check" roots-link 2>&1)
expect_line "root's link" 'row 1: " Secret tool " from roots-link:1' "$output"

[ "$failures" -eq 0 ] || exit 1
echo "all cases passed"
