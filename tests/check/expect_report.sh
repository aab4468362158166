# Bash library for the tests of quarvel-check, sourced after testlib.sh:
# runs a command and compares its whole report, with the scratch directory
# $work shown as WORK, and its status with the expected ones.
#
#   compare_report WHAT EXPECTED-STATUS STATUS EXPECTED-REPORT REPORT
#   expect_run WHAT STATUS COMMAND... <<REPORT

compare_report() {
  [ "$3" = "$2" ] || fail "$1: status $3, expected $2"
  if [ "$5" != "$4" ]; then
    fail "$1: the report differs:"
    diff <(printf '%s\n' "$4") <(printf '%s\n' "$5") >&2
  fi
}

expect_run() {
  local what=$1 status=$2 output actual
  shift 2
  output=$("$@" 2>&1)
  actual=$?
  compare_report "$what" "$status" "$actual" "$(cat)" "${output//$work/WORK}"
}
