# Bash library: runs a script in a private mount namespace, the host untouched.
#
# Inside the namespace chosen directories show other contents, so that /etc
# and /usr stay as they are. Used by the terminal tests of setup and by its
# demo.
#
#   private_mounts_enter "$@"     at the top of a script: runs the script
#                                 again inside the namespace, then exits
#                                 with its status (77 when no namespace
#                                 can be made here, or / does not belong
#                                 to root in it, as in an ordinary user's)
#   private_mounts_show DIR SRC   makes DIR show the directory SRC
#   private_mounts_link PATH DEST makes PATH a symbolic link to DEST
#   private_mounts_release        undoes every private_mounts_show and link
#   private_mounts_cleanup        releases, then unmounts the scratch tmpfs
#   $private_mounts_scratch       a tmpfs of the namespace (at /mnt, 0755)
#   private_mounts_leaked         prints those of the namespace's mounts
#                                 that the namespace outside shows too
#   private_mounts_root_namespace sets private_mounts_namespace to the
#                                 command that makes root such a namespace
#   private_mounts_tmpfs DIR NAME mounts a tmpfs of mode 0755 there, inside
#
# Processes still at work in a directory do not keep it from being
# unmounted. Inside the namespace the script is root: really, or in a user
# namespace of its own when started by another user.

private_mounts_done=()
private_mounts_overlays=()

private_mounts_enter() {
  if [ "${PRIVATE_MOUNTS_INSIDE:-}" = 1 ]; then
    unset PRIVATE_MOUNTS_INSIDE
    # setup trusts a directory only if it and every one above it belong to
    # root and nobody else may write them: the scratch tmpfs is 0755 and
    # hides the namespace's own /mnt, not a directory under /tmp (1777).
    private_mounts_scratch=/mnt
    private_mounts_tmpfs "$private_mounts_scratch" private-mounts || exit 77
    # A test script leaves its exit to the test library, which runs the
    # cleanup among its own.
    if declare -F at_exit > /dev/null; then
      at_exit private_mounts_cleanup
    else
      trap private_mounts_cleanup EXIT
    fi
    return 0
  fi
  local namespace owner
  if [ "$(id -u)" -eq 0 ]; then
    private_mounts_root_namespace
    namespace=("${private_mounts_namespace[@]}")
  else
    namespace=(unshare --user --map-root-user --mount --propagation private)
    PRIVATE_MOUNTS_IN_CHROOT=0
  fi
  # In a chroot the probe's mounts could be seen outside; there root
  # mounts no more than the tmpfs, which private_mounts_tmpfs confines.
  if [ "$PRIVATE_MOUNTS_IN_CHROOT" = 0 ] &&
    ! "${namespace[@]}" bash -c "$private_mounts_probe" 2>/dev/null; then
    echo "private_mounts: no private mount namespace with overlays can be made here" >&2
    exit 77
  fi
  # In the user namespace of an ordinary user, the directories of root
  # belong to the overflow user, and setup trusts none of them.
  owner=$("${namespace[@]}" stat -c %u / 2>/dev/null) || owner=''
  if [ "$owner" != 0 ]; then
    echo "private_mounts: in the namespace made here, / belongs to user ID ${owner:-unknown}," \
      "not to root, so setup would trust no directory there: run as root" >&2
    exit 77
  fi
  local status=0
  PRIVATE_MOUNTS_INSIDE=1 PRIVATE_MOUNTS_IN_CHROOT=$PRIVATE_MOUNTS_IN_CHROOT \
    PRIVATE_MOUNTS_OUTSIDE=$$ "${namespace[@]}" bash "$0" "$@" || status=$?
  exit "$status"
}

# Prints each mount of this namespace's own (the scratch tmpfs, and what
# private_mounts_show and private_mounts_link laid) that the namespace
# outside shows too: a copy there, the same filesystem and directory at
# the same place, means that the namespace let it out. What other
# processes mount or change outside meanwhile is not looked at.
private_mounts_leaked() {
  local outside=/proc/${PRIVATE_MOUNTS_OUTSIDE:?}/mountinfo
  [ -r "$outside" ] || { echo "cannot read $outside"; return; }
  awk -v ours="$(printf '%s\n' "$private_mounts_scratch" "${private_mounts_done[@]}")" '
    BEGIN { split(ours, points, "\n"); for (i in points) own[points[i]] = 1 }
    # The last line of a mount point is the mount on top there.
    FILENAME != outside && $5 in own { key[$5] = $3 " " $4 " " $5 }
    FILENAME == outside { seen[$3 " " $4 " " $5] = 1 }
    END { for (point in key) if (key[point] in seen) print point }
  ' outside="$outside" /proc/self/mountinfo "$outside"
}

# Whether a namespace here may mount a tmpfs and an overlay.
private_mounts_probe='mount -t tmpfs none /mnt && mkdir /mnt/l /mnt/u /mnt/w &&
  mount -t overlay none -o lowerdir=/mnt/l,upperdir=/mnt/u,workdir=/mnt/w /mnt/l'

# Sets private_mounts_namespace to the command that gives root a mount
# namespace whose mounts are private. In a chroot, / is no mount point and
# cannot be made private: there the namespace keeps its mounts' propagation,
# and PRIVATE_MOUNTS_IN_CHROOT is 1, for private_mounts_tmpfs inside.
private_mounts_root_namespace() {
  private_mounts_namespace=(unshare --mount --propagation private)
  PRIVATE_MOUNTS_IN_CHROOT=0
  if ! "${private_mounts_namespace[@]}" true 2>/dev/null; then
    private_mounts_namespace=(unshare --mount --propagation unchanged)
    PRIVATE_MOUNTS_IN_CHROOT=1
  fi
}

# Mounts a tmpfs of mode 0755, named NAME, at DIR, inside the namespace.
# In a chroot, every mount in sight is made private first; the one that
# holds the chroot is out of sight, so should the tmpfs come out shared,
# and so seen outside, it is taken away again at once (its copies outside
# with it) and private_mounts_tmpfs fails, saying why.
#   private_mounts_tmpfs DIR NAME
private_mounts_tmpfs() {
  local target
  if [ "${PRIVATE_MOUNTS_IN_CHROOT:-0}" = 1 ]; then
    while read -r target; do
      mount --make-rprivate "$(printf '%b' "$target")" 2> /dev/null || true
    done < <(findmnt --raw --noheadings --output TARGET)
  fi
  mount -t tmpfs -o mode=0755 "$2" "$1" || return 1
  [ "${PRIVATE_MOUNTS_IN_CHROOT:-0}" = 1 ] || return 0
  local propagation
  propagation=$(findmnt --noheadings --output PROPAGATION --mountpoint "$1" | tail -n 1)
  [ "$propagation" = private ] && return 0
  umount "$1"
  if [ -z "$propagation" ]; then
    echo "private_mounts: no /proc/self/mountinfo to tell whether a mount here stays private" >&2
  else
    echo "private_mounts: a mount here would be seen outside: in a chroot on a shared mount," \
      "/ cannot be made private" >&2
  fi
  return 1
}

private_mounts_cleanup() {
  private_mounts_release
  umount --lazy "$private_mounts_scratch"
}

# The nearest directory at or above $1 that exists.
private_mounts_existing_base() {
  local path=$1
  while [ ! -e "$path" ]; do path=$(dirname "$path"); done
  printf '%s\n' "$path"
}

# True when $1 lies in an overlay made here, where new directories land in
# the scratch layer and not on the host.
private_mounts_in_overlay() {
  local overlay
  for overlay in "${private_mounts_overlays[@]}"; do
    case "$1/" in "$overlay"/*) return 0 ;; esac
  done
  return 1
}

# Lays an overlay over the existing directory $1 whose upper layer lies in
# the scratch directory: from then on, what is made or removed under $1
# lands there and not on the host.
private_mounts_overlay() {
  local lower=$1 layer=$private_mounts_scratch/layer${#private_mounts_overlays[@]}
  mkdir -p "$layer/upper" "$layer/work"
  mount -t overlay overlay -o "lowerdir=$lower,upperdir=$layer/upper,workdir=$layer/work" \
    "$lower" || return 1
  private_mounts_overlays+=("$lower")
  private_mounts_done+=("$lower")
}

# Makes directory $1 exist without touching the host: the missing
# directories are made in an overlay over its nearest existing parent.
private_mounts_make_dir() {
  local target=$1 base
  base=$(private_mounts_existing_base "$target")
  [ "$base" = "$target" ] && return 0
  private_mounts_in_overlay "$base" || private_mounts_overlay "$base" || return 1
  mkdir -p "$target"
}

private_mounts_show() {
  private_mounts_make_dir "$1"
  mount --bind "$2" "$1"
  private_mounts_done+=("$1")
}

private_mounts_release() {
  local i
  for ((i = ${#private_mounts_done[@]} - 1; i >= 0; i--)); do
    umount --lazy "${private_mounts_done[i]}"
  done
  private_mounts_done=()
  private_mounts_overlays=()
}

# Makes $1 a symbolic link to $2 without touching the host: its parent
# directory lies in an overlay, and whatever stood at $1 is replaced there.
private_mounts_link() {
  local path=$1 parent
  parent=$(dirname "$path")
  private_mounts_make_dir "$parent" || return 1
  private_mounts_in_overlay "$parent" || private_mounts_overlay "$parent" || return 1
  rm -rf "$path" && ln -s "$2" "$path"
}
