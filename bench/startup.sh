#!/usr/bin/env bash
# Start-up of Лорвена as a person sees it, beside a minimal Qt Widgets window
# of the same make-up and fonts, both from one build, started in turn under
# Xvfb: time to the window mapped, to its contents first painted, the CPU
# time used and the resident memory once idle. Then the same in a count the
# machine's load cannot disturb: the instructions from exec to the end of
# the first QBackingStore::flush (the first picture handed to the X
# server), counted by callgrind, twice for each.
#   bash bench/startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
# A build folder given relative to where the script was started from.
build=$(realpath -m "${1:-$(dirname "$0")/../build/test}")
runs=${2:-15}
cd "$(dirname "$0")/.."
bash scripts/deps.sh xvfb xauth valgrind
probe=$build/bench/startup_probe
program=$build/ui/lorvena
minimal=$build/bench/minimal_window
for f in "$probe" "$program" "$minimal"; do [ -x "$f" ] || { echo "build first: $f is missing"; exit 1; }; done

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
if [ -z "${DISPLAY:-}" ]; then
  # shellcheck source=scripts/xvfb.sh
  source scripts/xvfb.sh
  start_xvfb 1280x1024
fi
unset QT_QPA_PLATFORM
"$probe" "$program" >/dev/null   # warm-up: caches, fonts
"$probe" "$minimal" >/dev/null
for ((i = 0; i < runs; i++)); do
  "$probe" "$program" >>"$out/program"
  "$probe" "$minimal" >>"$out/minimal"
done

median() { sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }
for kind in program minimal; do
  for col in 1 2 3 4 5; do
    eval "${kind}_$col=$(cut -d' ' -f$col "$out/$kind" | median)"
  done
done
printf '%-20s %10s %12s %8s %10s\n' "" "mapped ms" "painted ms" "CPU ms" "VmRSS kB"
# shellcheck disable=SC2154  # program_1 to _5 are set by the eval above
printf '%-20s %10s %12s %8s %10s\n' "lorvena" "$program_1" "$program_2" "$program_3" "$program_4"
# shellcheck disable=SC2154  # minimal_1 to _5 likewise
printf '%-20s %10s %12s %8s %10s\n' "minimal Qt window" "$minimal_1" "$minimal_2" "$minimal_3" "$minimal_4"
# The ratios are taken round by round, each program against the minimal
# window started just before or after it, and their median is given: the
# machine's load drifts less within a round than over the whole run.
paired() { paste -d' ' "$out/program" "$out/minimal" | awk -v c="$1" -v op="$2" '{
  print (op == "ratio") ? $c / $(c + 5) : $c - $(c + 5) }' | median; }
printf 'mapped %.2fx (goal 1.1x), first paint %.2fx (goal 1.05x), CPU %.2fx (goal 1.05x), VmRSS %+.2f MB (goal +1 MB)\n' \
  "$(paired 1 ratio)" "$(paired 2 ratio)" "$(paired 3 ratio)" "$(awk -v kb="$(paired 4 difference)" 'BEGIN {print kb / 1024}')"
echo "runs: $runs each, interleaved; medians, and medians of the ratios of each round"

# Instructions to the first flush. Callgrind writes its first dump when the
# first flush returns; the program is ended then.
instructions() {
  local dump=$out/callgrind.out pid
  rm -f "$dump"*
  valgrind --tool=callgrind --dump-after='QBackingStore::flush*' --callgrind-out-file="$dump" "$1" > /dev/null 2>&1 &
  pid=$!
  for _ in $(seq 1200); do [ -s "$dump.1" ] && break; sleep 0.1; done
  kill "$pid" 2> /dev/null || true
  wait "$pid" 2> /dev/null || true
  [ -s "$dump.1" ] || { echo "no flush seen for $1" >&2; return 1; }
  awk '/^summary:/ {print $2; exit}' "$dump.1"
}
p1=$(instructions "$program"); m1=$(instructions "$minimal")
p2=$(instructions "$program"); m2=$(instructions "$minimal")
awk -v p1="$p1" -v p2="$p2" -v m1="$m1" -v m2="$m2" 'BEGIN {
  printf "instructions to the first flush: lorvena %.1f M and %.1f M, minimal window %.1f M and %.1f M: %.3fx (goal 1.05x)\n",
    p1 / 1e6, p2 / 1e6, m1 / 1e6, m2 / 1e6, (p1 + p2) / (m1 + m2)
}'
