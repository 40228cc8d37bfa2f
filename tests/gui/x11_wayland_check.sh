#!/usr/bin/env bash
# A window suite on the two display systems of Linux desktops: on X11 (a
# virtual X display, where the clipboard and the selection belong to no
# program) and as a native Wayland client of headless Weston.
#   bash x11_wayland_check.sh SUITE
set -euo pipefail
here=$(dirname "$0")
suite=$1
runtime=$(mktemp -d)
chmod 700 "$runtime"
weston=
stop() {
  if [ -n "$weston" ]; then kill "$weston" 2> /dev/null || true; wait "$weston" 2> /dev/null || true; fi
  rm -rf "$runtime"
}
trap stop EXIT
export XDG_RUNTIME_DIR=$runtime
status=0

# shellcheck source=scripts/xvfb.sh
source "$here/../../scripts/xvfb.sh"
start_xvfb 1920x1080
echo "on X11 ($DISPLAY):"
QT_QPA_PLATFORM=xcb "$suite" > "$runtime/x11.txt" 2>&1 || status=$?
grep -hE "^(PASS|FAIL|Totals)|platform|Actual|Expected|Loc:|Received signal|Sanitizer" "$runtime/x11.txt" || true
[ "$status" -eq 0 ] || { tail -n 40 "$runtime/x11.txt"; echo "the suite failed on X11 (status $status)"; exit 1; }
stop_xvfb

socket=wayland-lorvena-$$
weston --backend=headless-backend.so --socket="$socket" --idle-time=0 --width=1920 --height=1080 \
  > "$runtime/weston.log" 2>&1 &
weston=$!
for _ in $(seq 100); do [ -S "$runtime/$socket" ] && break; sleep 0.05; done
[ -S "$runtime/$socket" ] || { cat "$runtime/weston.log"; exit 1; }
echo "on Wayland ($socket):"
# Headless Weston has no seat; Qt 6.4's Wayland text input then dereferences
# a missing input device. The compose input context stands in for it.
WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland QT_IM_MODULE=compose "$suite" > "$runtime/wayland.txt" 2>&1 || status=$?
grep -hE "^(PASS|FAIL|Totals)|platform|Actual|Expected|Loc:|Received signal|Sanitizer" "$runtime/wayland.txt" || true
[ "$status" -eq 0 ] || { tail -n 40 "$runtime/wayland.txt"; echo "the suite failed on Wayland (status $status)"; exit 1; }
