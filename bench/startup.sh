#!/usr/bin/env bash
# Start-up time and memory of Лорвена beside a minimal Qt Widgets window of
# the same make-up, both from one build, started in turn under Xvfb.
#   bash bench/startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/test}
runs=${2:-15}
bash scripts/deps.sh xvfb
probe=$build/bench/startup_probe
program=$build/ui/lorvena
minimal=$build/bench/minimal_window
for f in "$probe" "$program" "$minimal"; do [ -x "$f" ] || { echo "build first: $f is missing"; exit 1; }; done

if [ -z "${DISPLAY:-}" ]; then
  export DISPLAY=:87
  Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill $xvfb' EXIT
  sleep 1
fi
unset QT_QPA_PLATFORM

out=$(mktemp -d)
trap 'rm -rf "$out"; [ -n "${xvfb:-}" ] && kill $xvfb' EXIT
"$probe" "$program" >/dev/null   # warm-up: caches, fonts
"$probe" "$minimal" >/dev/null
for ((i = 0; i < runs; i++)); do
  "$probe" "$program" >>"$out/program"
  "$probe" "$minimal" >>"$out/minimal"
done

median() { sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }
for kind in program minimal; do
  for col in 1 2 3; do
    eval "${kind}_$col=$(cut -d' ' -f$col "$out/$kind" | median)"
  done
done
printf '%-22s %12s %12s %12s\n' "" "to window ms" "VmRSS kB" "VmHWM kB"
printf '%-22s %12s %12s %12s\n' "lorvena" "$program_1" "$program_2" "$program_3"
printf '%-22s %12s %12s %12s\n' "minimal Qt window" "$minimal_1" "$minimal_2" "$minimal_3"
awk -v a="$program_1" -v b="$minimal_1" -v r="$program_2" -v s="$minimal_2" -v h="$program_3" -v k="$minimal_3" 'BEGIN {
  printf "time to window: %.2fx the minimal window (goal: at most 1.2x)\n", a / b
  printf "VmRSS: %+.1f MB beside it, VmHWM: %+.1f MB (goal: at most 8 MB)\n", (r - s) / 1024, (h - k) / 1024
}'
echo "runs: $runs each, medians"
