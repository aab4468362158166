#!/usr/bin/env bash
# The menu at 80x24 in every language of the build: its catalogue installed
# where setup looks, under /usr/share/locale, and the language's locale in
# LANG. The root line, the help line, the window title and the buttons are
# the catalogue's texts, whole on the screen, and the window stays a
# rectangle around the tools.
#   e2e_translations.sh LOCALE-DIR LL...
# LOCALE-DIR holds the built LL/LC_MESSAGES/setup.mo.
source "$(dirname "$0")/../support/harness.sh"
built=$1
shift
languages=("$@")
locales=${QUARVEL_TEST_LOCALES:-}

# The locale that each language is shown in.
declare -A locale_of=([de]=de_DE [es]=es_ES [fr]=fr_FR [hi]=hi_IN [ja]=ja_JP)

for lang in "${languages[@]}"; do
  locale=${locale_of[$lang]:-}
  [ -n "$locale" ] || fail_now "no locale to show the language $lang in"
  [ -f "$built/$lang/LC_MESSAGES/setup.mo" ] ||
    fail_now "no catalogue $built/$lang/LC_MESSAGES/setup.mo"
  harness_need_locale "$locale"
done
harness_begin "$built" "${languages[@]}"

root_format='Text Mode Setup Utility %-28s (C) 2026 Quarvel developers'
help_text='    <Tab>/<Alt-Tab> between elements  |    Use <Enter> to edit a selection'

mkdir -p "$harness_dir/etc"
{
  echo "$(harness_tool alpha)|Alpha tool"
  echo "$(harness_tool beta)|Beta tool"
  echo "$(harness_tool gamma)|Gamma tool"
} > "$harness_dir/etc/tools"
harness_drop_ins "$harness_dir/etc" ""
for lang in "${languages[@]}"; do
  private_mounts_show "/usr/share/locale/$lang/LC_MESSAGES" "$built/$lang/LC_MESSAGES"
done

trim() { sed 's/ *$//'; }
columns() { printf '%s\n' "$1" | LC_ALL=C.UTF-8 wc -L; }

# The display column of the window's right edge on each row of the window.
right_edges() {
  local line LC_ALL=C.UTF-8
  harness_screen | while IFS= read -r line; do
    case $line in *[│┐┘]*) columns "${line%[│┐┘]*}" ;; esac
  done | sort -u
}

# Sets the variable $1 to the installed catalogue's text for $2 in the
# locale $locale, and fails unless it is a translation, so that English on
# the screen cannot pass.
translated() {
  local translation
  translation=$(env -i LOCPATH="$locales" LANG="$locale" TEXTDOMAINDIR=/usr/share/locale \
    gettext -d setup -- "$2")
  [ "$translation" != "$2" ] || harness_fail "$lang: the catalogue does not translate \"$2\""
  printf -v "$1" '%s' "$translation"
}

# translated sets the variables that it is given by name.
# shellcheck disable=SC2154
for lang in "${languages[@]}"; do
  locale=${locale_of[$lang]}.UTF-8
  translated root_format_text "$root_format"
  translated help_line "$help_text"
  translated title "Choose a Tool"
  translated run "Run Tool"
  translated quit "Quit"
  # shellcheck disable=SC2059 # the translation is the format, as in setup
  root_line=$(printf "$root_format_text" "$SETUP_VERSION" | trim)
  help_line=$(trim <<< "$help_line")

  harness_start env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LOCPATH="$locales" LANG="$locale" \
    "$SETUP_BINARY"
  harness_wait_for "┤ $title ├"

  # The screen is 80 columns wide: a root line that is whole is within them.
  harness_expect "$lang: root line at the top left" "$(harness_line 1 | trim)" "$root_line"
  harness_expect "$lang: help line" "$(harness_line 24 | trim)" "$help_line"
  harness_expect "$lang: window title" "$(harness_screen | grep -cF "┤ $title ├")" 1
  harness_expect "$lang: buttons" "$(harness_screen | grep -cF "│ $run │  │ $quit │")" 1
  for tool in Alpha Beta Gamma; do
    harness_expect "$lang: row of $tool" "$(harness_screen | grep -c "│ *$tool tool *│")" 1
  done
  harness_expect "$lang: one right edge of the window" "$(right_edges | wc -l)" 1

  harness_keys Tab Tab Enter
  harness_wait_for_exit
  harness_expect "$lang: status" "$(harness_status)" 0
done
