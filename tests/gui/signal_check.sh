#!/usr/bin/env bash
# SIGTERM and SIGINT end the program with status 0 whenever they come during
# start-up or after it. Each run waits until the program catches the signal
# (its first step in main), then sends it after a delay from 0 to 200 ms,
# and the program must be gone within a second; so must it after a flood.
set -euo pipefail
program=$1
export QT_QPA_PLATFORM=offscreen

catches_term() {  # bit 15 (SIGTERM) of the caught-signals mask
  local mask
  mask=$(awk '/^SigCgt:/ {print $2}' "/proc/$1/status" 2>/dev/null) || return 1
  [ -n "$mask" ] && (( (16#$mask >> 14) & 1 ))
}

failures=0
for signal in TERM INT; do
  for delay in 0 0.005 0.01 0.02 0.03 0.05 0.075 0.1 0.15 0.2; do
    "$program" > /dev/null 2>&1 &
    pid=$!
    for _ in $(seq 1000); do catches_term "$pid" && break; sleep 0.001; done
    sleep "$delay"
    kill -s "$signal" "$pid"
    gone=no
    for _ in $(seq 100); do
      if ! kill -0 "$pid" 2>/dev/null || grep -q '^State:.*Z' "/proc/$pid/status" 2>/dev/null; then gone=yes; break; fi
      sleep 0.01
    done
    if [ "$gone" = no ]; then
      echo "SIG$signal after ${delay} s: still running after a second"
      kill -KILL "$pid"
      failures=$((failures + 1))
    fi
    status=0
    wait "$pid" || status=$?
    if [ "$gone" = yes ] && [ "$status" -ne 0 ]; then
      echo "SIG$signal after ${delay} s: exit status $status"
      failures=$((failures + 1))
    fi
  done
done
# A flood: 3,000 SIGTERMs in a row, five times over, while the program is
# ending from the first of them. It must still end at once, with status 0.
for round in 1 2 3 4 5; do
  "$program" > /dev/null 2>&1 &
  pid=$!
  for _ in $(seq 1000); do catches_term "$pid" && break; sleep 0.001; done
  sleep 0.2
  for _ in $(seq 3000); do kill -s TERM "$pid" 2> /dev/null || break; done
  gone=no
  for _ in $(seq 300); do
    if ! kill -0 "$pid" 2>/dev/null || grep -q '^State:.*Z' "/proc/$pid/status" 2>/dev/null; then gone=yes; break; fi
    sleep 0.01
  done
  if [ "$gone" = no ]; then
    echo "3000 x SIGTERM, round $round: still running after three seconds"
    kill -KILL "$pid"
    failures=$((failures + 1))
  fi
  status=0
  wait "$pid" || status=$?
  if [ "$gone" = yes ] && [ "$status" -ne 0 ]; then
    echo "3000 x SIGTERM, round $round: exit status $status"
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] && echo "every signal ended the program with status 0"
exit $(( failures > 0 ))
