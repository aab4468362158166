# Bash library of CI: the time a stage took, on the clock and in the
# processors, for telling how long it would take on fewer cores.
#
#   timing_cpu            the processor time of this shell's ended children,
#                         in clock ticks
#   timing_since START CPU
#                         "N s, M s of processor time" since $SECONDS was
#                         START and timing_cpu was CPU

# The fields cutime and cstime of /proc/PID/stat: $$ stays the script's
# own shell even in the subshell of $(timing_cpu).
timing_cpu() {
  local fields
  read -ra fields < "/proc/$$/stat"
  echo $((fields[15] + fields[16]))
}

timing_since() {
  local ticks
  ticks=$(getconf CLK_TCK)
  echo "$((SECONDS - $1)) s, $((($(timing_cpu) - $2 + ticks / 2) / ticks)) s of processor time"
}
