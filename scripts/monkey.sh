#!/usr/bin/env bash
# Random keys and clicks on the real program for MINUTES minutes (default
# 60), on the sanitizer build when there is one (build/sanitize), else on
# build/test; each run takes a new seed unless LORVENA_MONKEY_SEED is set,
# and prints it. PLATFORM=xcb runs it on a virtual X display instead of
# offscreen.
#   bash scripts/monkey.sh [MINUTES]
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-60}
monkey=
for build in build/sanitize build/test; do
  [ -x "$build/tests/gui/Monkey" ] && { monkey=$build/tests/gui/Monkey; break; }
done
[ -n "$monkey" ] || { echo "no Monkey built: run scripts/test.sh first (or build the Monkey target)" >&2; exit 1; }
export LC_ALL=C.UTF-8 LORVENA_MONKEY_SECONDS=$((minutes * 60))
# The program runs as a child in the background, and this shell waits for
# it and ends with its status. So however the shell ends (at the program's
# end, on an interrupt, which a background child leaves to the shell, or on
# a kill), on its exit it ends the program first, then the display; a child
# in the foreground would outlive a kill of the shell.
child=
# shellcheck disable=SC2317  # run by the exit trap
end_child() {
  [ -z "$child" ] || { kill "$child" 2> /dev/null; wait "$child" 2> /dev/null; }
}
trap end_child EXIT
if [ "${PLATFORM:-offscreen}" = xcb ]; then
  # shellcheck source=scripts/xvfb.sh
  source scripts/xvfb.sh
  start_xvfb 1920x1080
  export QT_QPA_PLATFORM=xcb
else
  export QT_QPA_PLATFORM=offscreen:configfile=$PWD/tests/gui/screens/1920x1080.json
fi
echo "$monkey for $minutes minutes on $QT_QPA_PLATFORM"
"$monkey" &
child=$!
status=0
wait "$child" || status=$?
child=
exit "$status"
