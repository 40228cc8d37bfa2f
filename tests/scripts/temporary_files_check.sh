#!/usr/bin/env bash
# Run as root, a test script must never write through a link another user
# has planted in /tmp (nothing stops root following one where
# fs.protected_symlinks is 0). In a mount and process namespace of its own,
# with a /tmp of its own where every name /tmp/lorvena-cl.PID the command
# line check could once be predicted to use is a link to a file, the check
# runs; it must pass, leave that file as it was, and leave nothing of its
# own in its temporary folder.
#   bash temporary_files_check.sh PROGRAM VERSION
set -euo pipefail
version=$2
# The check and the program may lie under /tmp themselves (a clone there),
# which the namespace's own /tmp would hide: copies of both go where it
# does not, into a folder of mktemp's.
stash=$(mktemp -d -p /dev/shm)
trap 'rm -rf "$stash"' EXIT
cp "$(dirname "$0")/../gui/command_line_check.sh" "$stash/command_line_check.sh"
cp "$1" "$stash/lorvena"
check=$stash/command_line_check.sh
program=$stash/lorvena
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(--map-root-user)
if ! unshare --mount --pid --fork "${as_root[@]}" true 2> /dev/null; then
  echo "this system gives no namespace of one's own (unshare): skipped"
  exit 77
fi
# shellcheck disable=SC2016  # expanded by the shell inside the namespace
unshare --mount --pid --fork "${as_root[@]}" bash -c '
  set -euo pipefail
  mount -t tmpfs -o mode=1777 lorvena-tmp /tmp
  printf "untouched\n" > /tmp/victim
  # Process ids in a fresh namespace start from 1: one process plants them
  # all, so that the check starts among the first.
  perl -e '\''symlink "/tmp/victim", "/tmp/lorvena-cl.$_" or die "$!\n" for 1 .. 5000'\''
  mkdir -m 700 /tmp/own
  status=0
  TMPDIR=/tmp/own bash "$1" "$2" "$3" || status=$?
  [ "$(cat /tmp/victim)" = untouched ] || { echo "a planted link was written through"; exit 1; }
  left=$(ls -A /tmp/own)
  [ -z "$left" ] || { echo "left behind in its temporary folder: $left"; exit 1; }
  [ "$status" -eq 0 ] || exit "$status"
  echo "no planted link followed, nothing left behind"
' bash "$check" "$program" "$version"
