# Bash library: a scratch directory that root may trust, as setup and
# quarvel-check ask of the directories they read catalogues from (below
# /tmp, which is 1777, nothing is).
#
#   trusted_scratch_enter "$@"    at the top of a script: runs the script
#                                 again in a private mount namespace with
#                                 a tmpfs of mode 0755 at /mnt, then exits
#                                 with its status; exits 77 unless run by
#                                 root (in a user namespace, / and /usr
#                                 belong to nobody) or without a namespace
#                                 that keeps its mounts to itself
#   $trusted_scratch              that tmpfs, inside the namespace

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/private_mounts.sh"

trusted_scratch_enter() {
  if [ "${TRUSTED_SCRATCH_INSIDE:-}" = 1 ]; then
    unset TRUSTED_SCRATCH_INSIDE
    private_mounts_tmpfs /mnt trusted-scratch || exit 77
    # For the script that sources this one.
    # shellcheck disable=SC2034
    trusted_scratch=/mnt
    return 0
  fi
  if [ "$(id -u)" -ne 0 ]; then
    echo "skipped: catalogues are trusted only in directories that root owns: run as root" >&2
    exit 77
  fi
  private_mounts_root_namespace
  if ! "${private_mounts_namespace[@]}" true 2>/dev/null; then
    echo "skipped: no private mount namespace can be made here" >&2
    exit 77
  fi
  local status=0
  TRUSTED_SCRATCH_INSIDE=1 PRIVATE_MOUNTS_IN_CHROOT=$PRIVATE_MOUNTS_IN_CHROOT \
    "${private_mounts_namespace[@]}" bash "$0" "$@" || status=$?
  exit "$status"
}
