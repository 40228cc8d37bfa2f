#!/usr/bin/env bash
# Installs, with apt-get, whichever of the given Debian packages are missing.
# A package that is installed counts, held or not. Installing never removes
# anything (a package that would have to go makes apt-get stop instead), it
# asks nothing, and it waits up to ten minutes for another apt or dpkg to
# let go of the lock.
set -euo pipefail

missing=()
for pkg in "$@"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2> /dev/null) || status=
  case $status in
    "install ok installed" | "hold ok installed") ;;
    *) missing+=("$pkg") ;;
  esac
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
# sudo would drop DEBIAN_FRONTEND from the environment: env sets it after.
as_root=(env DEBIAN_FRONTEND=noninteractive)
[ "$(id -u)" -eq 0 ] || as_root=(sudo "${as_root[@]}")
wait_for_lock=(-o DPkg::Lock::Timeout=600)
"${as_root[@]}" apt-get "${wait_for_lock[@]}" update -qq
"${as_root[@]}" apt-get "${wait_for_lock[@]}" install -y -qq --no-remove --no-install-recommends "${missing[@]}"
