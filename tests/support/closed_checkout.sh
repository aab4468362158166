#!/usr/bin/env bash
# The tests that run setup as another user, or as root without the power
# to pass over file modes (the CTest label other_user), pass from a
# checkout under a directory that nobody but root may enter: the tree is
# copied under a new directory of mode 0700, configured there as this
# build is, and those tests run from that build.
#   closed_checkout.sh SOURCE_DIR BUILD_DIR C_COMPILER CXX_COMPILER SANITIZE
set -u
source "$(dirname "$0")/testlib.sh"
source_dir=$1 build_dir=$2 c_compiler=$3 cxx_compiler=$4 sanitize=$5
[ "$(id -u)" -eq 0 ] || skip "needs root: only root can run a program as another user"

closed=$(temporary_directory)
clone=$closed/clone
mkdir "$clone"
# The tree without its builds: those beside it, and this one wherever it lies.
inside=$(realpath --relative-to="$source_dir" "$build_dir")
tar -c -C "$source_dir" --exclude-vcs --exclude='./build*' --exclude='./obj-*' \
  --exclude="./$inside" . | tar -x -C "$clone" || fail_now "cannot copy the tree"

# Else the test would prove nothing.
expect_equal "mode of the directory above the copy" "$(stat -c %a "$closed")" 700
if setpriv --reuid=65534 --regid=65534 --clear-groups test -r "$clone/CMakeLists.txt"; then
  fail_now "another user can read the copy"
fi

# Runs a step, showing its output only when it fails.
step() {
  local what=$1
  shift
  "$@" > "$closed/log" 2>&1 || {
    cat "$closed/log" >&2
    fail_now "$what failed"
  }
}
build=$clone/build
step "configuring the copy" cmake -S "$clone" -B "$build" -DCMAKE_C_COMPILER="$c_compiler" \
  -DCMAKE_CXX_COMPILER="$cxx_compiler" -DQUARVEL_SANITIZE="$sanitize"
step "building the copy" cmake --build "$build" --parallel 2 --target setup quarvel-check
step "the tests of the label other_user" ctest --test-dir "$build" -L other_user \
  --no-tests=error --output-on-failure
cat "$closed/log"
# A test skipped there, for want of a namespace, says nothing here either.
if grep -q '^The following tests did not run:' "$closed/log"; then
  skip "not every test of the label other_user could run here"
fi
