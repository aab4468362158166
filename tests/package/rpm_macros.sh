#!/usr/bin/env bash
# A small RPM build recipe, foo-tools, uses the RPM macros and the
# pkg-config file of this build: its Makefile installs its description file
# where pkg-config's quarveldir says, 0644 whatever its mode in the source,
# its %files name %{_quarveldir}, and its %check runs %quarvel_check on the
# staged tree, also with the program in a subpackage. With a typo in a
# command path, or a program that no package ships, the build fails in
# %check; so it does with --strict, as foo-tools has no catalogue, or with
# an option that quarvel-check does not know.
#   rpm_macros.sh BUILD_DIR     a configured and built build directory
set -euo pipefail
source "$(dirname "$0")/../support/testlib.sh"
build_dir=$(realpath "${1:?usage: rpm_macros.sh BUILD_DIR}")
for program in rpmbuild pkg-config make; do
  if ! found=$(command -v "$program") || [ ! -x "$found" ]; then
    skip "skipped: no $program here"
  fi
done
work=$(temporary_directory)
export PKG_CONFIG_PATH=$build_dir/packaging/pkgconfig

if [ "$(pkg-config --variable=quarveldir quarvel)" != /usr/share/quarvel/quarvel.d ] ||
  [ "$(pkg-config --variable=quarvelconfdir quarvel)" != /etc/quarvel.d ]; then
  fail_now "quarvel.pc names other drop-in directories: $(cat "$PKG_CONFIG_PATH/quarvel.pc")"
fi

# The sources of foo-tools, version 1.0, its first description line naming
# the program $2, as the tarball $1/foo-tools-1.0.tar.gz.
make_sources() {
  local src=$work/foo-tools-1.0
  rm -rf "$src" && mkdir "$src"
  printf '#!/bin/sh\necho network\n' > "$src/foo-net"
  printf '# Tools of foo.\n%s --text|Foo network|foo-tools\n' "$2" > "$src/foo-tools.quarvel"
  chmod 0664 "$src/foo-tools.quarvel"
  cat > "$src/Makefile" <<'MAKEFILE'
quarveldir := $(shell pkg-config --variable=quarveldir quarvel)
install: ; install -D -m 0755 foo-net $(DESTDIR)/usr/sbin/foo-net && install -D -m 0644 foo-tools.quarvel $(DESTDIR)$(quarveldir)/foo-tools
MAKEFILE
  tar -czf "$1/foo-tools-1.0.tar.gz" -C "$work" foo-tools-1.0
}

# The build recipe of foo-tools, its %check running "%quarvel_check $1";
# with $2 = split, the program in a subpackage foo-tools-common, which
# foo-tools requires.
write_recipe() {
  cat <<'RECIPE'
Name:           foo-tools
Version:        1.0
Release:        1
Summary:        Tools of foo, in the menu of setup
License:        MIT
BuildArch:      noarch
Source0:        %{name}-%{version}.tar.gz
BuildRequires:  quarvel-check
Enhances:       quarvel-setup

%description
Two administration tools, in the menu of setup.
RECIPE
  if [ "${2:-}" = split ]; then
    cat <<'RECIPE'
Requires:       foo-tools-common = %{version}-%{release}

%package common
Summary:        Tools of foo, the programs

%description common
Two administration tools.
RECIPE
  fi
  cat <<RECIPE

%prep
%setup -q

%build

%install
make install DESTDIR=%{buildroot}

%check
%quarvel_check $1

%files
%dir %{dirname:%{_quarveldir}}
%dir %{_quarveldir}
%{_quarveldir}/foo-tools
RECIPE
  if [ "${2:-}" = split ]; then
    printf '\n%%files common\n'
  fi
  cat <<'RECIPE'
%{_sbindir}/foo-net

%changelog
* Fri Dec 18 2026 Foo developers <foo@example.org> - 1.0-1
- First release.
RECIPE
}

# Builds foo-tools in $work/$1 with the program $2 in its description,
# "%quarvel_check $3" in its %check, laid out as $4 (split, or not); the
# log in $work/$1.log.
build() {
  local top=$work/$1
  mkdir -p "$top/SOURCES"
  make_sources "$top/SOURCES" "$2"
  write_recipe "$3" "${4:-}" > "$top/foo-tools.spec"
  rpmbuild -bb --nodeps --define "_topdir $top" \
    --load "$build_dir/packaging/rpm/macros.quarvel" \
    --define "__quarvel_check $build_dir/check/quarvel-check" \
    "$top/foo-tools.spec" > "$work/$1.log" 2>&1
}

# The build $1 fails in %check, and its log holds a line of the verdict
# that matches $2.
expect_refused() {
  if ! grep -q 'error: Bad exit status from .* (%check)' "$work/$1.log" ||
    ! grep -q -- "^[^+].*$2" "$work/$1.log"; then
    cat "$work/$1.log" >&2
    fail_now "$1: the build failed elsewhere than in the verdict of %check"
  fi
}

build good /usr/sbin/foo-net '' || { cat "$work/good.log" >&2; fail_now "foo-tools did not build"; }
grep -q -- "quarvel-check --root=$work/good/BUILDROOT/[^ ]* --locale=all /usr/share/quarvel/quarvel.d\$" "$work/good.log" ||
  { cat "$work/good.log" >&2; fail_now "%check did not run quarvel-check on the staged drop-in directory"; }
rpm_file=("$work"/good/RPMS/noarch/foo-tools-1.0-1.noarch.rpm)
listing=$(rpm -qp --queryformat '[%{FILEMODES:perms} %{FILENAMES}\n]' "${rpm_file[0]}")
grep -qxF -- '-rw-r--r-- /usr/share/quarvel/quarvel.d/foo-tools' <<<"$listing" ||
  fail_now "foo-tools does not hold its description 0644; it holds:"$'\n'"$listing"

build typo /usr/sbin/foo-nett '' && fail_now "foo-tools built with a command that it does not install"
expect_refused typo /usr/sbin/foo-nett

# foo-tools has no catalogue: a warning, which --strict makes count.
build strict /usr/sbin/foo-net --strict && fail_now "foo-tools built under --strict with a catalogue missing"
expect_refused strict 'warning: no catalogue of the domain "foo-tools"'
grep -q -- "quarvel-check --root=$work/strict/BUILDROOT/[^ ]* --locale=all --strict /usr/share/quarvel/quarvel.d\$" "$work/strict.log" ||
  { cat "$work/strict.log" >&2; fail_now "%check did not pass --strict on to quarvel-check"; }
build options-and-file /usr/sbin/foo-net '--strict /usr/share/quarvel/quarvel.d/foo-tools' &&
  fail_now "foo-tools built under --strict, its file named, with a catalogue missing"
expect_refused options-and-file 'quarvel.d/foo-tools:2: warning: no catalogue'

build bogus-option /usr/sbin/foo-net --no-such-option && fail_now "foo-tools built with an unknown option"
grep -q "unrecognized option '--no-such-option'" "$work/bogus-option.log" ||
  { cat "$work/bogus-option.log" >&2; fail_now "quarvel-check did not refuse the unknown option"; }

# The program in a subpackage of the same build is in the same staged tree.
build split /usr/sbin/foo-net '' split || { cat "$work/split.log" >&2; fail_now "foo-tools split from foo-tools-common did not build"; }
[ -f "$work/split/RPMS/noarch/foo-tools-common-1.0-1.noarch.rpm" ] || fail_now "no foo-tools-common was built"
build split-gone /usr/sbin/foo-gone '' split && fail_now "foo-tools built with a command that no package ships"
expect_refused split-gone /usr/sbin/foo-gone
exit 0
