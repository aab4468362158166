#!/usr/bin/env bash
# Follows the recipe of HACKING.md for a new language of quarvel-check, as
# a translator copies it, with German, in a copy of the tree: msginit on
# the template, a translation (each text marked "[de]"), the language added
# to po/quarvel-check/LINGUAS, the build, the catalogue installed where
# quarvel-check reads it (here in a private mount namespace, the host's
# /usr/share/locale untouched), and the report read in German. Then the
# copy's build installs the catalogue under the prefix.
#   check-translation-recipe.sh SOURCE_DIR
set -u
source "$(dirname "$0")/../support/testlib.sh"
source_dir=$(cd "${1:?usage: check-translation-recipe.sh SOURCE_DIR}" && pwd)
if [ "$(id -u)" -ne 0 ]; then
  skip "quarvel-check reads only catalogues that root installed: run as root"
fi
source "$source_dir/scripts/private_mounts.sh"
private_mounts_enter "$@"
umask 022

# The recipe's section, and its blocks by the command they start with.
recipe=$private_mounts_scratch/recipe
sed -n '/^### A new language for quarvel-check/,/^#/p' "$source_dir/HACKING.md" > "$recipe"
[ -s "$recipe" ] || fail_now "HACKING.md has no section \"A new language for quarvel-check\""
step() {
  display_with "$2" "$recipe" | sed 's/\bLL\b/de/g' > "$private_mounts_scratch/$1.sh" ||
    fail_now "the recipe shows no command starting \"$2\""
}
step start "msginit "
step build "cmake --build build"
step install "install "

# A copy of the tree, configured as a translator's would be.
tree=$private_mounts_scratch/tree
mkdir "$tree"
tar -C "$source_dir" -c --exclude-vcs --exclude='./build*' . | tar -C "$tree" -x
cd "$tree" || exit 1
cmake -S . -B build -DBUILD_TESTING=OFF > configure.log || {
  cat configure.log >&2
  fail_now "the copy of the tree does not configure"
}

bash "$private_mounts_scratch/start.sh" 2> msginit.log ||
  { cat msginit.log >&2; fail_now "msginit ended with status $?"; }
po=po/quarvel-check/de.po
[ -s "$po" ] || fail_now "msginit made no $po"
# The translator's part: every text translated, the header filled in.
{ msgen -o "$po" "$po" && msgfilter --keep-header -i "$po" -o "$po" sed -e '1s/^/[de] /'; } 2> translate.log ||
  { cat translate.log >&2; fail_now "no translation of $po could be made"; }
sed -i 's/^"Last-Translator: .*/"Last-Translator: Tester <tester@example.org>\\n"/' "$po"
echo de >> po/quarvel-check/LINGUAS

bash "$private_mounts_scratch/build.sh" > build.log 2>&1 ||
  { tail -n 30 build.log >&2; fail_now "the build ended with status $?"; }
[ -s build/locale/de/LC_MESSAGES/quarvel-check.mo ] ||
  fail_now "the build compiled no build/locale/de/LC_MESSAGES/quarvel-check.mo"

# The installed catalogue lands in an overlay of /usr/share/locale.
private_mounts_overlay /usr/share/locale || fail_now "no overlay of /usr/share/locale"
bash "$private_mounts_scratch/install.sh" > report 2> report.err
status=$?
# The example descriptions name a program that is not installed here, so
# the report ends with status 1 or, where it is, 0.
[ "$status" -le 1 ] || { cat report.err >&2; fail "the report ended with status $status"; }
[ -s report.err ] && { fail "the report wrote on standard error:"; cat report.err >&2; }
[ -s report ] || fail_now "the recipe printed no report"
# Every line is German: "[de]" after its place, or at its start.
while IFS= read -r line; do
  [[ $line == *'[de] '* ]] || fail "a line of the report is not translated: $line"
done < report

# The copy's build installs the catalogue with the rest.
DESTDIR=$private_mounts_scratch/stage cmake --install build > install.log ||
  fail "cmake --install ended with status $?"
[ -s "$private_mounts_scratch/stage/usr/share/locale/de/LC_MESSAGES/quarvel-check.mo" ] ||
  fail "cmake --install put no usr/share/locale/de/LC_MESSAGES/quarvel-check.mo"
