#!/usr/bin/env bash
# The menu in Japanese, in ja_JP.UTF-8, where most characters take two
# columns: at 80x24 the root line, the window with its title and buttons,
# and the help line are whole and within the screen's columns. On a
# narrower screen each text is cut to the columns it has, never inside a
# character, and the window still fits.
#   e2e_japanese.sh LOCALE-DIR
# LOCALE-DIR holds the built ja/LC_MESSAGES/setup.mo.
source "$(dirname "$0")/../support/harness.sh"
built=$1
locales=${QUARVEL_TEST_LOCALES:-}
[ -f "$built/ja/LC_MESSAGES/setup.mo" ] ||
  fail_now "no catalogue $built/ja/LC_MESSAGES/setup.mo"
harness_need_locale ja_JP
harness_begin "$built"

mkdir -p "$harness_dir/etc"
{
  echo "$(harness_tool alpha)|Alpha tool"
  echo "$(harness_tool beta)|Beta tool"
} > "$harness_dir/etc/tools"
harness_drop_ins "$harness_dir/etc" ""
private_mounts_show /usr/share/locale/ja/LC_MESSAGES "$built/ja/LC_MESSAGES"

# The installed catalogue's text for $1, which must be a translation.
japanese() {
  local text
  text=$(env -i LOCPATH="$locales" LANG=ja_JP.UTF-8 TEXTDOMAINDIR=/usr/share/locale \
    gettext -d setup -- "$1")
  [ "$text" != "$1" ] || harness_fail "the catalogue does not translate \"$1\""
  printf '%s\n' "$text"
}
help_line=$(japanese '    <Tab>/<Alt-Tab> between elements  |    Use <Enter> to edit a selection')
window_title=$(japanese 'Choose a Tool')
run_label=$(japanese 'Run Tool')
quit_label=$(japanese 'Quit')
# shellcheck disable=SC2059 # the translation is the format, as in setup
root_line=$(printf "$(japanese 'Text Mode Setup Utility %-28s (C) 2026 Quarvel developers')" "$SETUP_VERSION")

trim() { sed 's/ *$//'; }
widest_row() {
  local line widest=0 columns
  while IFS= read -r line; do
    columns=$(harness_columns "$line")
    [ "$columns" -gt "$widest" ] && widest=$columns
  done < <(harness_screen)
  echo "$widest"
}

# The window is drawn at W x H, with the help line on the last row.
drawn_at() {
  [ -n "$(harness_line "$2")" ] || return 1
  harness_read_window
  [ -n "$top" ] && [ -n "$bottom" ] && [ -n "$run" ] && ((right < $1))
}

harness_start env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LOCPATH="$locales" LANG=ja_JP.UTF-8 \
  "$SETUP_BINARY"
harness_wait_for "┤ $window_title ├"

# Sizes the terminal takes in turn: whole texts at 80 columns; at 40 the
# help line is cut; at 31 the label of "Run Tool" gets 11 columns, which
# hold five characters of two columns and not a sixth.
for size in 80x24 40x24 31x20 80x24; do
  width=${size%x*} height=${size#*x}
  harness_has_size "$width" "$height" || harness_resize "$width" "$height"
  at="at $size"
  terminal_poll drawn_at "$width" "$height" || harness_fail "$at: no window drawn at this size"

  help_columns=$width
  [ "$(harness_columns "$help_line")" -le "$width" ] || help_columns=$((width - 1))
  harness_expect "$at: help line" "$(harness_line "$height" | trim)" \
    "$(harness_within_columns "$help_line" "$help_columns" | trim)"
  harness_expect "$at: root line at the top left" "$(harness_line 1 | trim)" \
    "$(harness_within_columns "$root_line" "$width" | trim)"
  harness_expect "$at: title" "$title" "$(harness_within_columns "$window_title" "$((width - 7))")"
  # The buttons' labels share the columns the window leaves them; "Quit"
  # is short, so "Run Tool" gets what "Quit" does not need.
  room=$((width - 16))
  harness_expect "$at: label of Run Tool" "$run" \
    "$(harness_within_columns "$run_label" "$((room - $(harness_columns "$quit_label")))")"
  harness_expect "$at: label of Quit" "$quit" "$quit_label"
  harness_expect "$at: window and shadow within the screen" \
    "$((left >= 0 && right + 1 < width && top > 1 && bottom + 1 < height))" 1
  harness_expect "$at: no row wider than the screen" "$(($(widest_row) <= width))" 1
  for tool in Alpha Beta; do
    harness_expect "$at: row of $tool" "$(harness_screen | grep -c "│ *$tool tool *│")" 1
  done
done

harness_keys Tab Tab Enter
harness_wait_for_exit
harness_expect "status after Quit" "$(harness_status)" 0
harness_expect_terminal_restored "Quit"
