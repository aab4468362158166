#!/usr/bin/env bash
# A translated root line longer than the 80 bytes that setup keeps, in
# Hindi, where a character takes 3 bytes: the top line of the screen ends
# after the last whole character within those 80 bytes, with no broken
# character after it.

source "$(dirname "$0")/../support/harness.sh"
locales=${QUARVEL_TEST_LOCALES:-}
harness_need_locale hi_IN
harness_begin "$@"

version_field=$(printf '%-28s' "$SETUP_VERSION")
# Each case: the translated root-line format, and the top line it gives:
# cut after 1 and after 2 bytes of a character, and on a boundary.
cases=(
  'सेटअप उपकरण %-28s क्वार्वेल डेवलपर्स'   "सेटअप उपकरण $version_field क्वार्"
  'सेटअप उपकरण %-28s   क्वार्वेल डेवलपर्स' "सेटअप उपकरण $version_field   क्वार"
  'सेटअप उपकरण %-28s  क्वार्वेल डेवलपर्स'  "सेटअप उपकरण $version_field  क्वार्"
)

mkdir -p "$harness_dir/etc" "$harness_dir/locale"
echo "$(harness_tool tool)|A tool" > "$harness_dir/etc/tools"
harness_drop_ins "$harness_dir/etc" ""
private_mounts_show /usr/share/locale/hi/LC_MESSAGES "$harness_dir/locale"

bytes() { printf '%s' "$1" | wc -c; }
# iconv -c drops the cut character at the end, and says so.
whole_characters_in_80_bytes() { printf '%s' "$1" | head -c 80 | iconv -c -f UTF-8 -t UTF-8 2>/dev/null; }

for ((i = 0; i < ${#cases[@]}; i += 2)); do
  format=${cases[i]} expected=${cases[i + 1]}
  name="case $((i / 2 + 1))"
  # shellcheck disable=SC2059 # the format under test
  full=$(printf "$format" "$SETUP_VERSION")
  [ "$(bytes "$full")" -gt 80 ] || harness_fail "$name: the line fits in 80 bytes"
  [ "$(whole_characters_in_80_bytes "$full")" = "$expected" ] ||
    harness_fail "$name: the expected line is not the whole characters of the first 80 bytes"
  msgfmt --check-format -o "$harness_dir/locale/setup.mo" - <<PO || harness_fail "$name: msgfmt failed"
msgid ""
msgstr "Content-Type: text/plain; charset=UTF-8\n"

#, c-format
msgid "Text Mode Setup Utility %-28s (C) 2026 Quarvel developers"
msgstr "$format"
PO

  harness_start env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LOCPATH="$locales" LANG=hi_IN.UTF-8 \
    "$SETUP_BINARY"
  harness_wait_for "Choose a Tool"
  harness_expect "$name: top line" "$(harness_line 1)" "$expected"
  harness_keys Tab Tab Enter
  harness_wait_for_exit
  harness_expect "$name: status" "$(harness_status)" 0
done
