#!/usr/bin/env bash
# A message catalogue whose texts for the screen are 16 MiB each, in a
# directory that a description line names for the domain "setup": the menu
# shows every text cut, at a character boundary, to the columns it has (the
# help line leaving the bottom right corner free, where a double-width
# character would be garbled), the
# window stays on the screen at any size, and "Quit" leaves with status 0.
# A translated format that asks for a field wider than 255 is not used:
# the English one is.
source "$(dirname "$0")/../support/harness.sh"
locales=${QUARVEL_TEST_LOCALES:-}
harness_need_locale de_DE
harness_begin "$@"

run_in_german=(env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LOCPATH="$locales" LANG=de_DE.UTF-8)
root_format='Text Mode Setup Utility %-28s (C) 2026 Quarvel developers'
help_text='    <Tab>/<Alt-Tab> between elements  |    Use <Enter> to edit a selection'
no_tools_format=$'\nERROR - No tool descriptions found in %s or %s.\n'
mkdir -p "$harness_dir/etc" "$harness_dir/locale/de/LC_MESSAGES" "$harness_dir/formats"

# The whole characters within the first 80 bytes, which setup keeps of its
# top line.
first_80_bytes() { printf '%s' "$1" | head -c 80 | iconv -c -f UTF-8 -t UTF-8 2>/dev/null; }

# The shown text is the longest start of the given one within the columns:
# a start of it, within the columns, and one more character would not fit.
expect_cut() {
  local what=$1 shown=$2 long=$3 columns=$4
  [[ $long == "$shown"* ]] || harness_fail "$what is no start of the catalogue's text: $shown"
  harness_expect "$what within $columns columns" "$(($(harness_columns "$shown") <= columns))" 1
  harness_expect "$what cut no sooner than it must" \
    "$(($(harness_columns "$shown${long:${#shown}:1}") > columns))" 1
}

# The menu is drawn anew at W x H: the help line on the last row, the
# window within the screen.
fits() {
  local width=$1 height=$2
  [ -n "$(harness_line "$height")" ] || return 1
  harness_read_window
  [ -n "$top" ] && [ -n "$bottom" ] && [ -n "$run" ] &&
    ((left >= 0 && right + 1 < width && top > 1 && bottom + 1 < height))
}

# Each case: its name, and the text that is repeated to 16 MiB.
cases=(
  "single-width" "x"
  "double-width" "aあ"
)
for ((i = 0; i < ${#cases[@]}; i += 2)); do
  name=${cases[i]}
  long=$(yes "${cases[i + 1]}" | tr -d '\n' | head -c 16M)
  {
    printf 'msgid ""\nmsgstr "Content-Type: text/plain; charset=UTF-8\\n"\n'
    for msgid in "Choose a Tool" "Run Tool" "Quit" "$help_text"; do
      printf '\nmsgid "%s"\nmsgstr "%s"\n' "$msgid" "$long"
    done
    printf '\n#, c-format\nmsgid "%s"\nmsgstr "Einrichtung %%-28s %s"\n' "$root_format" "$long"
  } > "$harness_dir/setup.po"
  msgfmt --check -o "$harness_dir/locale/de/LC_MESSAGES/setup.mo" "$harness_dir/setup.po" ||
    harness_fail "$name: msgfmt failed"
  rm "$harness_dir/setup.po"
  # Enough of it for any screen of these tests, and quicker to compare.
  start=${long:0:1000}
  echo "$(harness_tool alpha)|Alpha tool|setup|$harness_dir/locale" > "$harness_dir/etc/tools"
  harness_drop_ins "$harness_dir/etc" ""

  harness_start "${run_in_german[@]}" "$SETUP_BINARY"
  harness_wait_for "Alpha tool"
  root_line=$(first_80_bytes "$(printf 'Einrichtung %-28s %s' "$SETUP_VERSION" "$start")")
  for size in 80x24 50x20 100x30; do
    width=${size%x*} height=${size#*x}
    [ "$size" = 80x24 ] || harness_resize "$width" "$height"
    at="$name at $size"
    terminal_poll fits "$width" "$height" ||
      harness_fail "$at: no window within the screen above a help line"
    harness_expect "$at: list" "$(harness_screen | grep -c '│ *Alpha tool *│')" 1
    harness_expect "$at: root line" "$(harness_line 1)" "$(harness_within_columns "$root_line" "$width")"
    # The help line leaves the bottom right corner free.
    expect_cut "$at: help line" "$(harness_line "$height")" "$start" "$((width - 1))"
    harness_read_window
    expect_cut "$at: title" "$title" "$start" "$((width - 7))"
    # Each button takes its label and 5 columns, one column apart.
    room=$((width - 5 - 11))
    expect_cut "$at: label of Run Tool" "$run" "$start" "$((room / 2))"
    expect_cut "$at: label of Quit" "$quit" "$start" "$((room - $(harness_columns "$run")))"
  done
  harness_keys Tab Tab Enter
  harness_wait_for_exit
  harness_expect "$name: status after Quit" "$(harness_status)" 0
  harness_expect_terminal_restored "$name"
done

# A catalogue under /usr/share/locale, where the error messages are looked
# up too. Each case: the translation of the top line's format and the top
# line it gives, then the translation of the message for no tools and the
# message it gives.
english_root_line="Text Mode Setup Utility $(printf '%-28s' "$SETUP_VERSION") (C) 2026 Quarvel developers"
english_no_tools=$'\nERROR - No tool descriptions found in /etc/quarvel.d or /usr/share/quarvel/quarvel.d.\n'
format_cases=(
  'Einrichtung %99999s (C) 2026'   "$english_root_line"
  '\nFEHLER - Keine Werkzeuge in %99999s oder %s.\n' "$english_no_tools"
  'Einrichtung %-256s (C) 2026'    "$english_root_line"
  '\nFEHLER - Keine Werkzeuge in %s oder %.256s.\n' "$english_no_tools"
  'Einrichtung %-255s (C) 2026'    "Einrichtung $SETUP_VERSION"
  '\nFEHLER - Keine Werkzeuge in %s oder %255s.\n'
  $'\nFEHLER - Keine Werkzeuge in /etc/quarvel.d oder '"$(printf '%255s' /usr/share/quarvel/quarvel.d)."$'\n'
)
echo "$(harness_tool alpha)|Alpha tool" > "$harness_dir/etc/tools"
for ((i = 0; i < ${#format_cases[@]}; i += 4)); do
  root_translation=${format_cases[i]} root_expected=${format_cases[i + 1]}
  no_tools_translation=${format_cases[i + 2]} no_tools_expected=${format_cases[i + 3]}
  name="formats \"$root_translation\" and \"${no_tools_translation//\\n/}\""
  msgfmt -o "$harness_dir/formats/setup.mo" - <<PO || harness_fail "$name: msgfmt failed"
msgid ""
msgstr "Content-Type: text/plain; charset=UTF-8\n"

#, c-format
msgid "$root_format"
msgstr "$root_translation"

#, c-format
msgid "${no_tools_format//$'\n'/\\n}"
msgstr "$no_tools_translation"
PO

  harness_drop_ins "$harness_dir/etc" ""
  private_mounts_show /usr/share/locale/de/LC_MESSAGES "$harness_dir/formats"
  harness_start "${run_in_german[@]}" "$SETUP_BINARY"
  harness_wait_for "Alpha tool"
  harness_expect "$name: top line" "$(harness_line 1 | sed 's/ *$//')" "$root_expected"
  harness_keys Tab Tab Enter
  harness_wait_for_exit
  harness_expect "$name: status after Quit" "$(harness_status)" 0

  harness_drop_ins "" ""
  private_mounts_show /usr/share/locale/de/LC_MESSAGES "$harness_dir/formats"
  harness_start --stderr "$harness_dir/stderr" "${run_in_german[@]}" "$SETUP_BINARY"
  harness_wait_for_exit
  harness_expect "$name: status with no tools" "$(harness_status)" 1
  harness_expect "$name: message for no tools" "$(cat "$harness_dir/stderr"; echo .)" \
    "$no_tools_expected."
done
