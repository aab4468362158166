#!/usr/bin/env bash
# The console rule: a locale xx_IN with standard output on a /dev/tty*
# device sets LC_MESSAGES=en_US, which the tools inherit; a pseudo-terminal
# or another locale changes nothing.
source "$(dirname "$0")/../support/harness.sh"
locales=${QUARVEL_TEST_LOCALES:-}
harness_need_locale hi_IN
harness_begin "$@"

# A console device to stand for the terminal: the terminal's
# pseudo-terminal is bound over it inside the namespace.
consoles=(/dev/tty[0-9]*)
console=${consoles[0]}
[ -e "$console" ] || skip "no console device node to bind over"

mkdir -p "$harness_dir/etc"
echo "$(harness_tool env)|Show the environment" > "$harness_dir/etc/tools"
harness_drop_ins "$harness_dir/etc" ""

# Each case: the locale variable, the standard output (console or
# terminal), the LC_MESSAGES the tool sees ("" for none).
cases=(
  LANG=hi_IN.UTF-8   console   en_US
  LANG=hi_IN.UTF-8   terminal  ""
  LC_ALL=hi_IN.UTF-8 console   en_US
  LANG=kok_IN.UTF-8  console   ""
  LANG=de_DE.UTF-8   console   ""
)
for ((i = 0; i < ${#cases[@]}; i += 3)); do
  locale=${cases[i]} output=${cases[i + 1]} expected=${cases[i + 2]}
  name="$locale on the $output"
  rm -f "$harness_dir/env/env"
  [ "$output" = console ] && stdout=$console || stdout=/dev/stdout
  harness_start --hold --stdout "$stdout" \
    env -u LC_ALL -u LANG -u LC_MESSAGES -u LANGUAGE LOCPATH="$locales" "$locale" "$SETUP_BINARY"
  umount "$console" 2>/dev/null
  mount --bind "$(harness_terminal)" "$console"
  harness_release

  harness_wait_for "Choose a Tool"
  harness_keys Enter
  harness_wait_for "tool env is running"
  harness_keys Enter
  harness_wait_for "Choose a Tool"
  harness_keys Tab Tab Enter
  harness_wait_for_exit
  harness_expect "$name: status" "$(harness_status)" 0
  harness_expect "$name: LC_MESSAGES seen by the tool" \
    "$(sed -n 's/^LC_MESSAGES=//p' "$harness_dir/env/env")" "$expected"
done
