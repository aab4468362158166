#!/usr/bin/env bash
# Builds the locales that the tests switch to into a private directory,
# for use through LOCPATH. Exits 77 (skipped) where this system lacks the
# locale sources.
set -u
source "$(dirname "$0")/testlib.sh"
dir=$1
mkdir -p "$dir"
for locale in de_DE es_ES fr_FR hi_IN ja_JP kok_IN; do
  [ -d "$dir/$locale.UTF-8" ] && continue
  if ! localedef -i "$locale" -f UTF-8 "$dir/$locale.UTF-8" >/dev/null 2>&1 \
      && [ ! -d "$dir/$locale.UTF-8" ]; then
    skip "cannot build the locale $locale.UTF-8 (are the locale sources installed?)"
  fi
done
