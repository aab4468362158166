#!/usr/bin/env bash
# Names are translated only from catalogues that root may trust and that
# read through whole, and setup's own texts likewise: a table of owner,
# mode and place of a tool's catalogue, a table of malformed catalogues
# (each ends in the untranslated name, with no crash), and setup's own
# catalogue under /usr/share/locale swapping the buttons' labels when it
# may not be trusted or is malformed (the buttons stay English). Then a
# name holding U+202E and a TAB: shown as the other controls are, the row
# in its frame.
source "$(dirname "$0")/../support/harness.sh"
source "$(dirname "$0")/../support/mo_patch.sh"
harness_need_locale de_DE
harness_begin "$@"
locales=${QUARVEL_TEST_LOCALES:-}
run_in_german=(env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LOCPATH="$locales" LANG=de_DE.UTF-8)

mkdir -p "$harness_dir/etc"
harness_drop_ins "$harness_dir/etc" ""
printf '%s\n' 'msgid ""' 'msgstr "Content-Type: text/plain; charset=UTF-8\n"' '' \
  'msgid "Backup"' 'msgstr "Sicherung"' > "$harness_dir/tools.po"
msgfmt -o "$harness_dir/good.mo" "$harness_dir/tools.po" || harness_fail "msgfmt"
untrusted=$(temporary_directory)

# Starts setup in German on one line naming the domain "tools" in $1 and
# checks the row it shows.
expect_row() { # WHAT DIR ROW
  echo "$(harness_tool backup)|Backup|tools|$2" > "$harness_dir/etc/tools"
  harness_start "${run_in_german[@]}" "$SETUP_BINARY"
  harness_wait_for "Choose a Tool"
  terminal_wait_for "$3" >/dev/null
  harness_expect "$1: row" "$(harness_screen | grep -c "│ *$3 *│")" 1
  harness_keys Tab Tab Enter
  harness_wait_for_exit
  harness_expect "$1: status" "$(harness_status)" 0
}

# A fresh locale directory for a case, root:root 0644 in 0755 directories.
fresh() {
  rm -rf "${harness_dir:?}/$1"
  mkdir -p "$harness_dir/$1/de/LC_MESSAGES"
  cp "$harness_dir/good.mo" "$harness_dir/$1/de/LC_MESSAGES/tools.mo"
}

cases=(
  "root-0644         Sicherung  :"
  "file-0666         Backup     chmod 666 tools.mo"
  "file-of-user      Backup     chown 1000 tools.mo"
  "hard-linked       Backup     ln tools.mo ../../second.mo"
  "messages-1777     Backup     chmod 1777 ."
  "language-of-user  Backup     chown 1000 .."
  "link-into-tmp     Backup     cp tools.mo $untrusted/tools.mo && rm tools.mo && ln -s $untrusted/tools.mo tools.mo"
)
for row in "${cases[@]}"; do
  read -r name shows maker <<<"$row"
  fresh "$name"
  (cd "$harness_dir/$name/de/LC_MESSAGES" && eval "$maker") || harness_fail "$name: cannot make it"
  expect_row "$name" "$harness_dir/$name" "$shows"
done
for spoil in "${mo_malformations[@]}"; do
  fresh "$spoil"
  "mo_spoil_$spoil" "$harness_dir/$spoil/de/LC_MESSAGES/tools.mo"
  expect_row "malformed, $spoil" "$harness_dir/$spoil" Backup
done

# setup's own catalogue, where it looks for it, swapping the buttons.
own=$harness_dir/own-messages
mkdir -p "$own"
private_mounts_show /usr/share/locale/de/LC_MESSAGES "$own"
printf '%s\n' 'msgid ""' 'msgstr "Content-Type: text/plain; charset=UTF-8\n"' '' \
  'msgid "Run Tool"' 'msgstr "Quit"' 'msgid "Quit"' 'msgstr "Run Tool"' \
  'msgid "Choose a Tool"' 'msgstr "Werkzeug wählen"' > "$harness_dir/setup.po"
echo "$(harness_tool alpha)|Alpha tool" > "$harness_dir/etc/tools"
# Each case: name|title|left button|right button|what spoils the catalogue.
own_cases=(
  "trusted|Werkzeug wählen|Quit|Run Tool|:"
  "open-0666|Choose a Tool|Run Tool|Quit|chmod 666 setup.mo"
  "of-user|Choose a Tool|Run Tool|Quit|chown 1000 setup.mo"
)
for spoil in "${mo_malformations[@]}"; do
  own_cases+=("$spoil|Choose a Tool|Run Tool|Quit|mo_spoil_$spoil setup.mo")
done
for row in "${own_cases[@]}"; do
  IFS="|" read -r name title want_left want_right maker <<<"$row"
  rm -f "$own/setup.mo"
  msgfmt -o "$own/setup.mo" "$harness_dir/setup.po" || harness_fail "msgfmt setup.po"
  (cd "$own" && eval "$maker") || harness_fail "own catalogue, $name: cannot make it"
  harness_start "${run_in_german[@]}" "$SETUP_BINARY"
  harness_wait_for "Alpha tool"
  terminal_wait_for "┤ $title ├" >/dev/null
  harness_read_window
  harness_expect "own catalogue, $name: window title" "$(harness_screen | grep -cF "┤ $title ├")" 1
  harness_expect "own catalogue, $name: buttons" "$run|$quit" "$want_left|$want_right"
  harness_keys Tab Tab Enter
  harness_wait_for_exit
  harness_expect "own catalogue, $name: status" "$(harness_status)" 0
done
private_mounts_release
harness_drop_ins "$harness_dir/etc" ""

# A name that would reorder its row, and one that would run past the frame.
printf '%s|Report txt.\u202eexe\n%s|Tab\there\n' "$(harness_tool report)" "$(harness_tool tab)" \
  > "$harness_dir/etc/tools"
harness_start env -u LC_ALL -u LANGUAGE LANG=C.UTF-8 "$SETUP_BINARY"
harness_wait_for "Choose a Tool"
terminal_wait_for "Tab^Ihere" >/dev/null
harness_expect "bidirectional override: row" \
  "$(harness_screen | grep -cF 'Report txt.<E2><80><AE>exe')" 1
harness_expect "TAB: row" "$(harness_screen | grep -c '│ *Tab^Ihere *│')" 1
harness_expect "no raw override on the screen" "$(harness_screen | grep -c $'\u202e')" 0
harness_read_window
while IFS= read -r line; do
  case $line in
    *│*Report*│*|*│*Tab^I*│*)
      harness_expect "row within the frame: $line" \
        "$(($(harness_columns "${line%│*}") == right))" 1 ;;
  esac
done < <(harness_screen)
harness_keys Tab Tab Enter
harness_wait_for_exit
harness_expect "controls: status" "$(harness_status)" 0
