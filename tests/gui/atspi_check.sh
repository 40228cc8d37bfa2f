#!/usr/bin/env bash
# Runs atspi_check.py against the program on a display of its own (Xvfb)
# inside a private D-Bus session, where the accessibility bus is started on
# demand as on a desktop.
#   bash atspi_check.sh PROGRAM
set -euo pipefail
here=$(dirname "$0")
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
# shellcheck source=scripts/xvfb.sh
source "$here/../../scripts/xvfb.sh"
start_xvfb 1280x1024
export XDG_RUNTIME_DIR=$runtime
unset WAYLAND_DISPLAY
dbus-run-session -- /usr/bin/python3 "$here/atspi_check.py" "$1" 2> "$runtime/bus.log" || {
  grep -v "Failed to set fd limit" "$runtime/bus.log" | tail -n 20
  exit 1
}
