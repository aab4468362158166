#!/usr/bin/env bash
# The debhelper addon builds a small package, foo-tools, whose two tools are
# described in debian/foo-tools.quarvel, kept 0664 in its source, and whose
# tool names have a German catalogue: the package holds the description as
# /usr/share/quarvel/quarvel.d/foo-tools, 0644, next to the programs and the
# catalogue, which dh_quarvel checks too; without it the build warns. With
# a typo in a command path the build fails in dh_quarvel.
#   dh_quarvel.sh                       the installed dh-quarvel and quarvel-check
#   dh_quarvel.sh ADDON_DIR CHECK_DIR   the addon's files in ADDON_DIR, quarvel-check in CHECK_DIR
set -euo pipefail
source "$(dirname "$0")/../support/testlib.sh"
if [ $# -eq 2 ]; then
  export PATH=$1:$2:$PATH
  addon=$1
fi
for program in dpkg-buildpackage dh msgfmt; do
  if ! found=$(command -v "$program") || [ ! -x "$found" ]; then
    skip "skipped: no $program here"
  fi
done
work=$(temporary_directory)

# dh finds the addon as Debian::Debhelper::Sequence::quarvel in @INC.
if [ -n "${addon:-}" ]; then
  mkdir -p "$work/perl5/Debian/Debhelper/Sequence"
  cp "$addon/quarvel.pm" "$work/perl5/Debian/Debhelper/Sequence/"
  export PERL5LIB=$work/perl5${PERL5LIB:+:$PERL5LIB}
fi

# The source of foo-tools in $1, its first description line naming the
# program $2.
make_source() {
  local src=$1/foo-tools
  mkdir -p "$src/debian/source"
  cd "$src"
  printf '#!/bin/sh\necho "%s"\n' network > foo-net
  printf '#!/bin/sh\necho "%s"\n' users > foo-users
  chmod 0755 foo-net foo-users
  cat > de.po <<'PO'
msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"

msgid "Foo network"
msgstr "Foo-Netzwerk"

msgid "Foo user accounts"
msgstr "Foo-Benutzerkonten"
PO
  cat > debian/control <<'CONTROL'
Source: foo-tools
Section: admin
Priority: optional
Maintainer: Foo developers <foo@example.org>
Build-Depends: debhelper-compat (= 13), dh-sequence-quarvel, gettext
Standards-Version: 4.6.2
Rules-Requires-Root: no

Package: foo-tools
Architecture: all
Depends: ${misc:Depends}
Enhances: quarvel-setup
Description: tools of foo
 Two administration tools, in the menu of setup.
CONTROL
  cat > debian/changelog <<'CHANGELOG'
foo-tools (1.0) unstable; urgency=medium

  * First release.

 -- Foo developers <foo@example.org>  Fri, 18 Dec 2026 12:00:00 +0000
CHANGELOG
  echo '3.0 (native)' > debian/source/format
  cat > debian/rules <<'RULES'
#!/usr/bin/make -f
%:
	dh $@

override_dh_auto_build:
	mkdir -p locale/de/LC_MESSAGES
	msgfmt -o locale/de/LC_MESSAGES/foo-tools.mo de.po
RULES
  chmod 0755 debian/rules
  cat > debian/foo-tools.install <<'INSTALL'
foo-net usr/sbin
foo-users usr/sbin
locale/de/LC_MESSAGES/foo-tools.mo usr/share/locale/de/LC_MESSAGES
INSTALL
  printf '# Tools of foo.\n%s --text|Foo network|foo-tools\n/usr/sbin/foo-users|Foo user accounts|foo-tools\n' \
    "$2" > debian/foo-tools.quarvel
  chmod 0664 debian/foo-tools.quarvel
  cd - >/dev/null
}

# Builds the binary package of foo-tools in $1, its log, with the commands
# that debhelper runs, in $1/log; away from the variables of a package build
# that may be running this test.
build_package() {
  (
    cd "$1/foo-tools"
    for variable in $(compgen -e); do
      case $variable in DEB_* | DH_* | MAKEFLAGS | MFLAGS | MAKELEVEL) unset "$variable" ;; esac
    done
    DH_VERBOSE=1 dpkg-buildpackage -d -us -uc -b
  ) > "$1/log" 2>&1
}

mkdir "$work/good"
make_source "$work/good" /usr/sbin/foo-net
build_package "$work/good" || { cat "$work/good/log" >&2; fail_now "foo-tools did not build"; }
grep -q 'quarvel-check --root=debian/foo-tools --locale=all /usr/share/quarvel/quarvel.d/foo-tools' "$work/good/log" ||
  { cat "$work/good/log" >&2; fail_now "dh_quarvel did not check the installed description"; }
grep -q 'note: the catalogue debian/foo-tools/usr/share/locale/de/LC_MESSAGES/foo-tools.mo is found in the staged tree$' "$work/good/log" ||
  { cat "$work/good/log" >&2; fail_now "dh_quarvel did not check the staged German catalogue"; }
deb=$work/good/foo-tools_1.0_all.deb
listing=$(dpkg-deb -c "$deb" | awk '{ print $1, $2, $6 }')
for expected in \
  '-rw-r--r-- root/root ./usr/share/quarvel/quarvel.d/foo-tools' \
  '-rwxr-xr-x root/root ./usr/sbin/foo-net' \
  '-rw-r--r-- root/root ./usr/share/locale/de/LC_MESSAGES/foo-tools.mo'; do
  grep -qxF -- "$expected" <<<"$listing" || fail_now "foo-tools lacks $expected; it holds:"$'\n'"$listing"
done
mkdir "$work/unpacked"
dpkg-deb -x "$deb" "$work/unpacked"
cmp "$work/good/foo-tools/debian/foo-tools.quarvel" "$work/unpacked/usr/share/quarvel/quarvel.d/foo-tools" ||
  fail_now "the installed description differs from debian/foo-tools.quarvel"

# A catalogue that the package forgets to install is warned about in the
# log; the build goes on, as the tools work untranslated.
mkdir "$work/uncatalogued"
make_source "$work/uncatalogued" /usr/sbin/foo-net
sed -i '/foo-tools.mo/d' "$work/uncatalogued/foo-tools/debian/foo-tools.install"
build_package "$work/uncatalogued" || { cat "$work/uncatalogued/log" >&2; fail_now "foo-tools without its catalogue did not build"; }
grep -q 'warning: no catalogue of the domain "foo-tools" in debian/foo-tools/usr/share/locale for any language' "$work/uncatalogued/log" ||
  { cat "$work/uncatalogued/log" >&2; fail_now "dh_quarvel did not warn of the catalogue missing"; }

mkdir "$work/typo"
make_source "$work/typo" /usr/sbin/foo-nett
build_package "$work/typo" && fail_now "foo-tools built with a command that it does not install"
grep -q 'dh_quarvel: error: quarvel-check --root=debian/foo-tools .* returned exit code 1$' "$work/typo/log" ||
  { cat "$work/typo/log" >&2; fail_now "the build failed elsewhere than in dh_quarvel"; }
exit 0
