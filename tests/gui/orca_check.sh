#!/usr/bin/env bash
# What Orca itself says of the program: the screen reader runs on a display
# of its own (Xvfb) inside a private D-Bus session, without a voice (a test
# machine has no sound) but writing every utterance to its debug log, while
# xdotool works the main window by keyboard as a blind student does. Each utterance below must come, in this order: the answer
# of a run announced with the focus left on «Вычислить», the selector heard
# by its Russian name when the focus comes to it, an exact run's answer
# after a choice by the arrows, the selector by that choice's name, and «=»
# by what it does.
#   bash orca_check.sh PROGRAM
set -euo pipefail
here=$(dirname "$0")
program=$1
work=$(mktemp -d)
# shellcheck source=scripts/xvfb.sh
source "$here/../../scripts/xvfb.sh"
on_exit "rm -rf \"\$work\""
start_xvfb 1280x1024
export XDG_RUNTIME_DIR=$work HOME=$work LANG=C.UTF-8 LC_ALL=C.UTF-8
unset WAYLAND_DISPLAY QT_QPA_PLATFORMTHEME
log=$work/orca.log

session() {
  local orca lorvena
  orca --replace --disable speech -u "$work/prefs" --debug-file "$log" > "$work/orca.out" 2>&1 &
  orca=$!
  # shellcheck disable=SC2317 # run on the exit of the session
  finish() {
    local pid
    for pid in ${lorvena:-} "$orca"; do
      kill "$pid" 2> /dev/null || continue
      for _ in $(seq 50); do kill -0 "$pid" 2> /dev/null || break; sleep 0.1; done
      kill -KILL "$pid" 2> /dev/null || true
    done
  }
  trap finish EXIT
  for _ in $(seq 300); do grep -q "ORCA: Startup complete" "$log" 2> /dev/null && break; sleep 0.1; done
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$program" > "$work/program.out" 2>&1 &
  lorvena=$!
  local window
  window=$(xdotool search --sync --name 'Нахождение произведения') || return 1
  # Orca's log is written in blocks, not line by line, so it is read once
  # Orca has quit; the keys go at a user's pace, with room for Orca to
  # follow each.
  sleep 4
  xdotool windowfocus --sync "${window%%$'\n'*}"
  sleep 1
  # From a= past the sizes and the first boxes of both matrices.
  keys Tab Tab Tab Tab Tab Tab
  keys Return
  sleep 1.5
  keys Tab
  keys Down Down Down
  keys shift+Tab Return
  sleep 4
  keys Tab Tab Tab
  sleep 1
  finish
  trap - EXIT
  # What Orca said, one utterance a line.
  sed -n "s/^.*SPEECH OUTPUT: '\(.*\)'[ {].*$/\1/p" "$log" > "$work/said"
  local line=0 at text
  for text in 'Вычислить push button.' 'notification Ответ готов. 0*0 | 11 | =0.' \
              'Действие: произведение editable combo box.' 'Вычислить push button.' \
              'notification Ответ: det A = 0.' 'Действие: определитель editable combo box.' \
              'Скопировать первую матрицу во вторую push button.'; do
    at=$(tail -n +"$((line + 1))" "$work/said" | grep -n -x -F -m 1 "$text" | cut -d: -f1) || true
    if [ -z "$at" ]; then
      echo "FAIL: Orca did not say «$text» after line $line of what it said:"
      cat -n "$work/said" | tail -n +"$((line > 5 ? line - 5 : 1))" | head -n 40
      return 1
    fi
    line=$((line + at))
  done
}

# Presses each key in turn, a moment apart, as a user does.
keys() {
  local key
  for key in "$@"; do
    xdotool key --clearmodifiers "$key"
    sleep 0.4
  done
}

export -f session keys
export work log program
dbus-run-session -- bash -c session 2> "$work/bus.log" || {
  grep -v "Failed to set fd limit" "$work/bus.log" | tail -n 20
  exit 1
}
echo "Orca speaks the answers, the selector by its name and «=» by what it does"
