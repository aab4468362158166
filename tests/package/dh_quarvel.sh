#!/usr/bin/env bash
# The debhelper addon builds a small package, foo-tools, as its packager
# would: its two tools described in debian/foo-tools.quarvel, kept 0664 in
# its source, or installed by its own `make install` where pkg-config's
# quarveldir says; its tool names with a German catalogue; alone, or split
# from foo-tools-common, which ships the programs. Each build passes or
# fails in dh_quarvel as the package would work once installed:
#   good          the description installed 0644 next to the programs and
#                 the catalogue, which dh_quarvel checks too
#   uncatalogued  the catalogue missing: warned of; with `-- --strict`, fails
#   typo          a command path that the package does not install: fails
#   bogus option  an option that quarvel-check does not know: fails
#   upstream      the description from the upstream build, naming a program
#                 that no package ships: fails; installed 0664, which
#                 dh_fixperms makes 0644 before it is packaged: passes
#   split         the programs in foo-tools-common, on which foo-tools
#                 depends, one through a link in foo-tools: passes; a program that neither ships, or a
#                 foo-tools that does not depend on foo-tools-common: fails;
#                 built without foo-tools-common: not checked, and said so
#   dh_quarvel.sh                                the installed packages
#   dh_quarvel.sh ADDON_DIR CHECK_DIR PC_DIR     the addon's files in ADDON_DIR,
#                                                quarvel-check in CHECK_DIR, quarvel.pc in PC_DIR
set -euo pipefail
source "$(dirname "$0")/../support/testlib.sh"
if [ $# -eq 3 ]; then
  export PATH=$1:$2:$PATH
  export PKG_CONFIG_PATH=$3${PKG_CONFIG_PATH:+:$PKG_CONFIG_PATH}
  addon=$1
fi
for program in dpkg-buildpackage dh msgfmt pkg-config; do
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

# The source of foo-tools in $work/$1/foo-tools, its first description line
# naming the program $2; laid out as $3:
#   single    one binary package foo-tools, with debian/foo-tools.quarvel
#   upstream  the same, the description installed by the upstream Makefile
#   split     foo-tools (description, catalogue, and a link to one
#             program), depending on foo-tools-common (the programs)
make_source() {
  local src=$work/$1/foo-tools layout=$3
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
  printf '# Tools of foo.\n%s --text|Foo network|foo-tools\n/usr/sbin/foo-users|Foo user accounts|foo-tools\n' \
    "$2" > foo-tools.quarvel
  chmod 0664 foo-tools.quarvel
  cat > debian/control <<'CONTROL'
Source: foo-tools
Section: admin
Priority: optional
Maintainer: Foo developers <foo@example.org>
Build-Depends: debhelper-compat (= 13), dh-sequence-quarvel, gettext, pkgconf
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
  local programs='foo-net usr/sbin
foo-users usr/sbin' catalogue='locale/de/LC_MESSAGES/foo-tools.mo usr/share/locale/de/LC_MESSAGES'
  case $layout in
    single)
      printf '%s\n%s\n' "$programs" "$catalogue" > debian/foo-tools.install
      mv foo-tools.quarvel debian/
      ;;
    upstream)
      printf '%s\n%s\n' "$programs" "$catalogue" > debian/foo-tools.install
      cat > Makefile <<'MAKEFILE'
quarveldir := $(shell pkg-config --variable=quarveldir quarvel)
all:
install:
	install -D -m 0644 foo-tools.quarvel $(DESTDIR)$(quarveldir)/foo-tools
MAKEFILE
      ;;
    split)
      # shellcheck disable=SC2016 # the substitution variables of debian/control
      sed -i 's/^Depends: ${misc:Depends}$/&, foo-tools-common (= ${binary:Version})/' debian/control
      cat >> debian/control <<'CONTROL'

Package: foo-tools-common
Architecture: all
Depends: ${misc:Depends}
Description: tools of foo, the programs
 Two administration tools.
CONTROL
      printf '%s\n%s\n' 'foo-net usr/sbin' 'foo-users usr/lib/foo-tools' > debian/foo-tools-common.install
      printf '%s\n' "$catalogue" > debian/foo-tools.install
      echo 'usr/lib/foo-tools/foo-users usr/sbin/foo-users' > debian/foo-tools.links
      mv foo-tools.quarvel debian/
      ;;
  esac
  cd - >/dev/null
}

# Builds the binary packages of foo-tools in $work/$1, all of them (-b)
# unless further arguments for dpkg-buildpackage say which; its log, with the commands that debhelper
# runs, in $work/$1/log; away from the variables of a package build that
# may be running this test.
build_package() {
  (
    cd "$work/$1/foo-tools"
    for variable in $(compgen -e); do
      case $variable in DEB_* | DH_* | MAKEFLAGS | MFLAGS | MAKELEVEL) unset "$variable" ;; esac
    done
    local which=("${@:2}")
    [ ${#which[@]} -gt 0 ] || which=(-b)
    DH_VERBOSE=1 dpkg-buildpackage -d -us -uc "${which[@]}"
  ) > "$work/$1/log" 2>&1
}

# The build $1 passes, and its log holds each of the lines that match the
# further arguments, grep patterns.
expect_built() {
  local build=$1 pattern
  build_package "$build" || { cat "$work/$build/log" >&2; fail_now "$build: foo-tools did not build"; }
  for pattern in "${@:2}"; do
    grep -q -- "$pattern" "$work/$build/log" ||
      { cat "$work/$build/log" >&2; fail_now "$build: the build log has no line matching: $pattern"; }
  done
}

# The build $1 fails in dh_quarvel, and its log holds each of the lines
# that match the further arguments.
expect_refused() {
  local build=$1 pattern
  build_package "$build" && { cat "$work/$build/log" >&2; fail_now "$build: foo-tools built"; }
  for pattern in 'dh_quarvel: error: quarvel-check --root=.* returned exit code [12]$' "${@:2}"; do
    grep -q -- "$pattern" "$work/$build/log" ||
      { cat "$work/$build/log" >&2; fail_now "$build: the build failed, but its log has no line matching: $pattern"; }
  done
}

# Adds to debian/rules of the build $1 a dh_quarvel with the options $2.
override_dh_quarvel() {
  printf '\noverride_dh_quarvel:\n\tdh_quarvel %s\n' "$2" >> "$work/$1/foo-tools/debian/rules"
}

make_source good /usr/sbin/foo-net single
expect_built good \
  'quarvel-check --root=debian/foo-tools --locale=all /usr/share/quarvel/quarvel.d$' \
  'note: the catalogue debian/foo-tools/usr/share/locale/de/LC_MESSAGES/foo-tools.mo is found in the staged tree$'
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

# With --no-act and -v, dh_quarvel shows the install and the check that it
# would run, and does neither.
(
  cd "$work/good/foo-tools"
  for variable in $(compgen -e); do
    case $variable in DEB_* | DH_*) unset "$variable" ;; esac
  done
  rm -r debian/foo-tools/usr/share/quarvel
  dh_quarvel --no-act -v -- --strict
) > "$work/no-act.log" 2>&1 || { cat "$work/no-act.log" >&2; fail_now "dh_quarvel --no-act failed"; }
for pattern in 'install -p -m0644 debian/foo-tools.quarvel debian/foo-tools/usr/share/quarvel/quarvel.d/foo-tools$' \
  'quarvel-check --root=debian/foo-tools --locale=all --strict /usr/share/quarvel/quarvel.d$'; do
  grep -q -- "$pattern" "$work/no-act.log" ||
    fail "dh_quarvel --no-act -v does not show a line matching $pattern; it printed:"$'\n'"$(cat "$work/no-act.log")"
done
[ -e "$work/good/foo-tools/debian/foo-tools/usr/share/quarvel" ] && fail "dh_quarvel --no-act installed the description"

# A catalogue that the package forgets to install is warned about in the
# log; the build goes on, as the tools work untranslated, unless the
# packager asks quarvel-check to be strict.
missing_catalogue='warning: no catalogue of the domain "foo-tools" in debian/foo-tools/usr/share/locale for any language'
for build in uncatalogued strict; do
  make_source "$build" /usr/sbin/foo-net single
  sed -i '/foo-tools.mo/d' "$work/$build/foo-tools/debian/foo-tools.install"
done
expect_built uncatalogued "$missing_catalogue"
override_dh_quarvel strict '-- --strict'
expect_refused strict "$missing_catalogue" 'quarvel-check --root=debian/foo-tools --locale=all --strict /usr/share/quarvel/quarvel.d$'

make_source typo /usr/sbin/foo-nett single
expect_refused typo 'foo-tools:2: .*/usr/sbin/foo-nett'

make_source bogus-option /usr/sbin/foo-net single
override_dh_quarvel bogus-option '-- --no-such-option'
expect_refused bogus-option "unrecognized option '--no-such-option'"

make_source upstream /usr/sbin/foo-gone upstream
expect_refused upstream 'quarvel-check --root=debian/foo-tools --locale=all /usr/share/quarvel/quarvel.d$' \
  'foo-tools:2: .*/usr/sbin/foo-gone'

make_source upstream-mode /usr/sbin/foo-net upstream
sed -i 's/-m 0644 foo-tools.quarvel/-m 0664 foo-tools.quarvel/' "$work/upstream-mode/foo-tools/Makefile"
expect_built upstream-mode 'quarvel-check --root=debian/foo-tools --locale=all /usr/share/quarvel/quarvel.d$'
dpkg-deb -c "$work/upstream-mode/foo-tools_1.0_all.deb" | grep -q '^-rw-r--r-- .* \./usr/share/quarvel/quarvel\.d/foo-tools$' ||
  fail "foo-tools does not ship its description 0644:"$'\n'"$(dpkg-deb -c "$work/upstream-mode/foo-tools_1.0_all.deb")"

make_source split /usr/sbin/foo-net split
expect_built split \
  'quarvel-check --root=debian/.debhelper/quarvel/foo-tools --locale=all /usr/share/quarvel/quarvel.d$' \
  'note: the program debian/.debhelper/quarvel/foo-tools/usr/sbin/foo-net is found in the staged tree$' \
  'foo-tools:3: note: the program debian/.debhelper/quarvel/foo-tools/usr/.* is found in the staged tree$'
for package in foo-tools foo-tools-common; do
  listing=$(dpkg-deb -c "$work/split/${package}_1.0_all.deb" | awk '{ print $6 }')
  case $package in foo-tools) expected=./usr/share/quarvel/quarvel.d/foo-tools ;; *) expected=./usr/sbin/foo-net ;; esac
  grep -qxF -- "$expected" <<<"$listing" || fail "$package lacks $expected; it holds:"$'\n'"$listing"
done
grep -qx '\./usr/\(sbin\|lib\)/.*' <(dpkg-deb -c "$work/split/foo-tools_1.0_all.deb" | awk '$1 ~ /^-/ { print $6 }') &&
  fail "foo-tools holds the programs of foo-tools-common"

make_source split-gone /usr/sbin/foo-gone split
expect_refused split-gone 'foo-tools:2: .*/usr/sbin/foo-gone'

make_source split-independent /usr/sbin/foo-net split
# shellcheck disable=SC2016 # the substitution variable of debian/control
sed -i 's/, foo-tools-common (= ${binary:Version})$//' "$work/split-independent/foo-tools/debian/control"
expect_refused split-independent 'quarvel-check --root=debian/foo-tools --locale=all' 'foo-tools:2: .*/usr/sbin/foo-net'

# foo-tools built alone, as by a build of the architecture-dependent
# packages: not checked, and the log says why.
make_source split-alone /usr/sbin/foo-net split
sed -i '0,/^Architecture: all$/s//Architecture: any/' "$work/split-alone/foo-tools/debian/control"
build_package split-alone -B || { cat "$work/split-alone/log" >&2; fail_now "split-alone: foo-tools did not build"; }
grep -q 'dh_quarvel: warning: foo-tools is not checked: it depends on foo-tools-common, not built here$' "$work/split-alone/log" ||
  { cat "$work/split-alone/log" >&2; fail_now "split-alone: dh_quarvel did not say why it did not check foo-tools"; }
exit 0
