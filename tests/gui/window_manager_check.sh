#!/usr/bin/env bash
# The outer size and place of every window under a real window manager
# (openbox on a virtual X display), where the frame is known only once the
# manager has framed the window: the window suites' own geometry checks,
# then the real program as the X server sees it, frame window and
# _NET_FRAME_EXTENTS: the main window and each dialog, shown twice.
#   bash window_manager_check.sh PROGRAM MAINWINDOWTEST DIALOGSTEST
set -uo pipefail
program=$1
main=$2
dialogs=$3
here=$(cd "$(dirname "$0")" && pwd)
runtime=$(mktemp -d)
wm=
pid=
trap '[ -z "$pid" ] || kill "$pid" 2> /dev/null; [ -z "$wm" ] || kill "$wm" 2> /dev/null; rm -rf "$runtime"' EXIT
# shellcheck source=scripts/xvfb.sh
source "$here/../../scripts/xvfb.sh"
start_xvfb 1920x1080 || exit 1
export XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8
openbox --sm-disable > "$runtime/openbox.log" 2>&1 &
wm=$!
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id' && break; sleep 0.05; done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || { echo "openbox did not start"; cat "$runtime/openbox.log"; exit 1; }

failures=0
"$main" startUpState > "$runtime/main.txt" 2>&1 || failures=$((failures + 1))
"$dialogs" dialogsHaveTheirDesignedOuterSize > "$runtime/dialogs.txt" 2>&1 || failures=$((failures + 1))
grep -hE "^(PASS|FAIL|Totals)|Actual|Expected|Loc:" "$runtime/main.txt" "$runtime/dialogs.txt"

# The frame window's rectangle, and the client's plus the frame extents:
# both must be the designed outer rectangle, as "WIDTHxHEIGHT+X+Y".
# xdotool types a Cyrillic letter through a key it maps for the moment; the
# first press after the mapping may come before the program has read it,
# so a command that opened nothing is given again (a modal dialog, once
# open, takes the keys itself).
open_by_alt() {  # keysym title
  # A program busy beside other suites reads the mapping later still: a
  # few more tries, each after a pause.
  for _ in 1 2 3 4 5 6; do
    timeout 5 xdotool windowactivate --sync "$main_id" 2> /dev/null
    xdotool key --window "$main_id" "alt+$1"
    for _ in $(seq 40); do
      for w in $(xdotool search --onlyvisible --pid "$pid" 2> /dev/null); do
        [ "$(xprop -id "$w" _NET_WM_NAME 2> /dev/null)" = "_NET_WM_NAME(UTF8_STRING) = \"$2\"" ] && return
      done
      sleep 0.05
    done
    sleep 0.3
  done
}
# The program's shown window of that title (exactly, as _NET_WM_NAME; xdotool's
# own matching of names does not read Cyrillic).
window_of() {  # title
  local id
  for _ in $(seq 100); do
    for id in $(xdotool search --onlyvisible --pid "$pid" 2> /dev/null); do
      if [ "$(xprop -id "$id" _NET_WM_NAME 2> /dev/null)" = "_NET_WM_NAME(UTF8_STRING) = \"$1\"" ]; then
        echo "$id"
        return
      fi
    done
    sleep 0.05
  done
}
closed() {  # title: Escape, then wait until that window is gone
  xdotool key Escape
  local id
  for _ in $(seq 100); do
    id=
    for w in $(xdotool search --onlyvisible --pid "$pid" 2> /dev/null); do
      [ "$(xprop -id "$w" _NET_WM_NAME 2> /dev/null)" = "_NET_WM_NAME(UTF8_STRING) = \"$1\"" ] && id=$w
    done
    [ -z "$id" ] && break
    sleep 0.05
  done
  sleep 0.2
}
outer_of() {  # window title
  local id frame extents l r t b
  id=$(window_of "$1")
  [ -n "$id" ] || { echo "no window"; return; }
  for _ in $(seq 100); do
    extents=$(xprop -id "$id" _NET_FRAME_EXTENTS 2> /dev/null | grep -o '= .*' | tr -d '=,')
    [ -n "$extents" ] && break
    sleep 0.05
  done
  read -r l r t b <<< "$extents"
  frame=$(xwininfo -id "$id" -tree | awk '/Parent window id/ {print $4}')
  local fx fy fw fh cx cy cw ch
  read -r fx fy fw fh < <(xwininfo -id "$frame" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width/ {w=$2} /Height/ {h=$2} END {print x, y, w, h}')
  read -r cx cy cw ch < <(xwininfo -id "$id" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width/ {w=$2} /Height/ {h=$2} END {print x, y, w, h}')
  local from_extents="$((cw + l + r))x$((ch + t + b))+$((cx - l))+$((cy - t))"
  local from_frame="${fw}x${fh}+${fx}+${fy}"
  if [ "$from_extents" = "$from_frame" ]; then echo "$from_frame"; else echo "frame $from_frame, extents $from_extents"; fi
}
expect() {  # what title outer
  local seen
  # The program sets the size again once the frame is known: a moment later.
  for _ in $(seq 50); do
    seen=$(outer_of "$2")
    # A window that never came is not waited for again.
    [ "$seen" = "$3" ] || [ "$seen" = "no window" ] && break
    sleep 0.1
  done
  if [ "$seen" != "$3" ]; then
    echo "$1 «$2»: outer $seen, designed $3"
    failures=$((failures + 1))
  else
    echo "$1 «$2»: $seen"
  fi
}

"$program" > "$runtime/program.log" 2>&1 &
pid=$!
title='Нахождение произведения  и суммы матриц  и ход решения'
expect "main window" "$title" 862x751+234+128
main_id=$(window_of "$title")
# The save dialog by the keyboard: Shift+Tab from a= (where the focus
# starts) reaches the diskette, the last control, and Space presses it; the
# focus comes back to it each time a dialog closes.
press_diskette=(shift+Tab space)
for round in first second; do
  timeout 5 xdotool windowactivate --sync "$main_id" 2> /dev/null
  xdotool key --window "$main_id" "${press_diskette[@]}"
  press_diskette=(space)
  expect "$round showing" "Сохранить" 280x132+735+326
  closed "Сохранить"
  open_by_alt Cyrillic_en "Настройки"
  expect "$round showing" "Настройки" 506x178+239+247
  closed "Настройки"
  open_by_alt Cyrillic_o "О программе"
  expect "$round showing" "О программе" 556x278+375+182
  closed "О программе"
done
expect "at the end" "$title" 862x751+234+128
[ "$failures" -eq 0 ] && echo "every window has its designed outer size and place under openbox"
exit $(( failures > 0 ))
