#!/usr/bin/env bash
# The console rule: a locale xx_IN with standard output on a /dev/tty*
# device sets LC_MESSAGES=en_US, which the tools inherit, and the menu's
# texts come out in English, also where the system has no locale en_US
# but only en_US.UTF-8, as a default Debian system has; LC_ALL still
# governs every category. A pseudo-terminal or another locale changes
# nothing.
#   e2e_console_rule.sh LOCALE-DIR
# LOCALE-DIR holds the built hi/LC_MESSAGES/setup.mo.
source "$(dirname "$0")/../support/harness.sh"
built=$1
locales=${QUARVEL_TEST_LOCALES:-}
[ -f "$built/hi/LC_MESSAGES/setup.mo" ] ||
  { echo "FAIL: no catalogue $built/hi/LC_MESSAGES/setup.mo" >&2; exit 1; }
harness_need_locale hi_IN
harness_begin "$built"

# A console device to stand for the terminal: the terminal's
# pseudo-terminal is bound over it inside the namespace.
consoles=(/dev/tty[0-9]*)
console=${consoles[0]}
[ -e "$console" ] || skip "no console device node to bind over"

# Two sets of locales: one with only en_US.UTF-8 of the English ones, one
# with en_US too.
utf8_only=$harness_dir/utf8-only
with_en_us=$harness_dir/with-en_US
mkdir -p "$utf8_only" "$with_en_us"
for locale in "$locales"/*; do
  ln -s "$locale" "$utf8_only/${locale##*/}"
  ln -s "$locale" "$with_en_us/${locale##*/}"
done
if ! localedef -i en_US -f UTF-8 "$utf8_only/en_US.UTF-8" 2>/dev/null ||
  ! localedef -i en_US -f ISO-8859-1 "$with_en_us/en_US" 2>/dev/null; then
  skip "cannot build the locales en_US.UTF-8 and en_US"
fi

mkdir -p "$harness_dir/etc"
echo "$(harness_tool env)|Show the environment" > "$harness_dir/etc/tools"
harness_drop_ins "$harness_dir/etc" ""
private_mounts_show /usr/share/locale/hi/LC_MESSAGES "$built/hi/LC_MESSAGES"
hindi_title=$(env -i LOCPATH="$locales" LANG=hi_IN.UTF-8 TEXTDOMAINDIR=/usr/share/locale \
  gettext -d setup -- "Choose a Tool")
[ "$hindi_title" != "Choose a Tool" ] || harness_fail "the catalogue does not translate the title"

# Each case: the locale variable, the set of locales, the standard output
# (console or terminal), the LC_MESSAGES the tool sees ("" for none), the
# language of the window's title.
cases=(
  LANG=hi_IN.UTF-8   utf8-only  console   en_US English
  LANG=hi_IN.UTF-8   with-en_US console   en_US English
  LANG=hi_IN.UTF-8   utf8-only  terminal  ""    Hindi
  LC_ALL=hi_IN.UTF-8 utf8-only  console   en_US Hindi
  LANG=kok_IN.UTF-8  utf8-only  console   ""    English
  LANG=de_DE.UTF-8   utf8-only  console   ""    English
)
for ((i = 0; i < ${#cases[@]}; i += 5)); do
  locale=${cases[i]} set=${cases[i + 1]} output=${cases[i + 2]} expected=${cases[i + 3]}
  language=${cases[i + 4]}
  name="$locale with $set on the $output"
  title="Choose a Tool"
  [ "$language" = Hindi ] && title=$hindi_title
  rm -f "$harness_dir/env/env"
  [ "$output" = console ] && stdout=$console || stdout=/dev/stdout
  harness_start --hold --stdout "$stdout" \
    env -u LC_ALL -u LANG -u LC_MESSAGES -u LANGUAGE LOCPATH="$harness_dir/$set" "$locale" \
    "$SETUP_BINARY"
  umount "$console" 2>/dev/null
  mount --bind "$(harness_terminal)" "$console"
  harness_release

  harness_wait_for "┤ $title ├"
  harness_keys Enter
  harness_wait_for "tool env is running"
  harness_keys Enter
  harness_wait_for "┤ $title ├"
  harness_keys Tab Tab Enter
  harness_wait_for_exit
  harness_expect "$name: status" "$(harness_status)" 0
  harness_expect "$name: LC_MESSAGES seen by the tool" \
    "$(sed -n 's/^LC_MESSAGES=//p' "$harness_dir/env/env")" "$expected"
done
