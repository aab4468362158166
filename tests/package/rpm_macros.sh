#!/usr/bin/env bash
# A small RPM build recipe, foo-tools, uses the RPM macros and the
# pkg-config file of this build: its Makefile installs its description file
# where pkg-config's quarveldir says, 0644 whatever its mode in the source,
# its %files name %{_quarveldir}, and its %check runs %quarvel_check on the
# staged tree. With a typo in a command path the build fails in %check.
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

cat > "$work/foo-tools.spec" <<'RECIPE'
Name:           foo-tools
Version:        1.0
Release:        1
Summary:        Tools of foo, in the menu of setup
License:        MIT
BuildArch:      noarch
Source0:        %{name}-%{version}.tar.gz
BuildRequires:  quarvel-setup
Enhances:       quarvel-setup

%description
Two administration tools, in the menu of setup.

%prep
%setup -q

%build

%install
make install DESTDIR=%{buildroot}

%check
%quarvel_check

%files
%{_sbindir}/foo-net
%dir %{dirname:%{_quarveldir}}
%dir %{_quarveldir}
%{_quarveldir}/foo-tools

%changelog
* Fri Dec 18 2026 Foo developers <foo@example.org> - 1.0-1
- First release.
RECIPE

# Builds foo-tools with the program $1 in its description; the log in
# $work/$1.log.
build() {
  local top=$work/top-${1//\//_}
  mkdir -p "$top/SOURCES"
  make_sources "$top/SOURCES" "$1"
  rpmbuild -bb --nodeps --define "_topdir $top" \
    --load "$build_dir/packaging/rpm/macros.quarvel" \
    --define "__quarvel_check $build_dir/check/quarvel-check" \
    "$work/foo-tools.spec" > "$work/log" 2>&1
}

build /usr/sbin/foo-net || { cat "$work/log" >&2; fail_now "foo-tools did not build"; }
grep -q -- "quarvel-check --root=$work/top-_usr_sbin_foo-net/BUILDROOT/[^ ]* --locale=all /usr/share/quarvel/quarvel.d\$" "$work/log" ||
  { cat "$work/log" >&2; fail_now "%check did not run quarvel-check on the staged drop-in directory"; }
rpm_file=("$work"/top-_usr_sbin_foo-net/RPMS/noarch/foo-tools-1.0-1.noarch.rpm)
listing=$(rpm -qp --queryformat '[%{FILEMODES:perms} %{FILENAMES}\n]' "${rpm_file[0]}")
grep -qxF -- '-rw-r--r-- /usr/share/quarvel/quarvel.d/foo-tools' <<<"$listing" ||
  fail_now "foo-tools does not hold its description 0644; it holds:"$'\n'"$listing"

build /usr/sbin/foo-nett && fail_now "foo-tools built with a command that it does not install"
if ! grep -q 'error: Bad exit status from .* (%check)' "$work/log" ||
  ! grep -q '^[^+].*/usr/sbin/foo-nett' "$work/log"; then
  cat "$work/log" >&2
  fail_now "the build failed elsewhere than in the verdict of %check on the typo"
fi
exit 0
