#!/usr/bin/env bash
# Runs atspi_check.py against the program on a display of its own (Xvfb)
# inside a private D-Bus session, where the accessibility bus is started on
# demand as on a desktop.
#   bash atspi_check.sh PROGRAM
set -euo pipefail
here=$(dirname "$0")
display=
for n in $(seq 170 200); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=:$n; break; fi
done
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
runtime=$(mktemp -d)
chmod 700 "$runtime"
trap 'kill "$xvfb" 2> /dev/null || true; rm -rf "$runtime"' EXIT
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.05; done
export DISPLAY=$display XDG_RUNTIME_DIR=$runtime
unset WAYLAND_DISPLAY
dbus-run-session -- /usr/bin/python3 "$here/atspi_check.py" "$1" 2> "$runtime/bus.log" || {
  grep -v "Failed to set fd limit" "$runtime/bus.log" | tail -n 20
  exit 1
}
