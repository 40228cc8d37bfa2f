#!/usr/bin/env bash
# The outer size and place of every window under a real window manager
# (openbox on a virtual X display), where the frame is known only once the
# manager has framed the window: the window suites' own geometry checks,
# then the real program as the X server sees it, frame window and
# _NET_FRAME_EXTENTS: the main window and each dialog, shown twice. Then
# the main window whole, caption included, inside the work area beside a
# 48-pixel panel at the bottom (a window with a strut), on laptop screens
# at their scales, as the X server sees its frame.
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
kill "$pid" 2> /dev/null
wait "$pid" 2> /dev/null
pid=

# The frame, in the X server's pixels, inside the work area that openbox
# leaves beside the panel.
beside_a_panel() {  # screen scale
  local width=${1%x*} height=${1#*x} panel panel_id area seen
  kill "$wm" 2> /dev/null
  wait "$wm" 2> /dev/null
  stop_xvfb
  start_xvfb "$1" || { failures=$((failures + 1)); return; }
  openbox --sm-disable > "$runtime/openbox.log" 2>&1 &
  wm=$!
  for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id' && break; sleep 0.05; done
  xmessage -geometry "${width}x48+0+$((height - 48))" panel > /dev/null 2>&1 &
  panel=$!
  # The strut is set on the panel's window once openbox manages it, and
  # again until the work area leaves the panel out.
  for _ in $(seq 100); do
    for panel_id in $(xdotool search --onlyvisible --classname xmessage 2> /dev/null); do
      xprop -id "$panel_id" -f _NET_WM_STRUT_PARTIAL 32c \
        -set _NET_WM_STRUT_PARTIAL "0,0,0,48,0,0,0,0,0,0,0,$((width - 1))" 2> /dev/null
    done
    sleep 0.05
    area=$(xprop -root _NET_WORKAREA 2> /dev/null | grep -o '= .*' | tr -d '=,' | awk '{print $3 "x" $4 "+" $1 "+" $2}')
    [ "$area" = "${width}x$((height - 48))+0+0" ] && break
  done
  QT_SCALE_FACTOR=$2 "$program" > "$runtime/program.log" 2>&1 &
  pid=$!
  # Placed once the frame is known, and checked again a moment later.
  local fx fy fw fh
  for _ in $(seq 50); do
    seen=$(outer_of "$title")
    if [[ $seen =~ ^([0-9]+)x([0-9]+)\+(-?[0-9]+)\+(-?[0-9]+)$ ]]; then
      fw=${BASH_REMATCH[1]} fh=${BASH_REMATCH[2]} fx=${BASH_REMATCH[3]} fy=${BASH_REMATCH[4]}
      [ "$fx" -ge 0 ] && [ "$fy" -ge 0 ] && [ $((fx + fw)) -le "$width" ] && [ $((fy + fh)) -le $((height - 48)) ] && break
    fi
    sleep 0.1
  done
  if [[ $seen =~ ^[0-9]+x[0-9]+\+-?[0-9]+\+-?[0-9]+$ ]] && [ "$fx" -ge 0 ] && [ "$fy" -ge 0 ] &&
    [ $((fx + fw)) -le "$width" ] && [ $((fy + fh)) -le $((height - 48)) ]; then
    echo "$1 at $2 beside a panel: frame $seen inside the work area $area"
  else
    echo "$1 at $2 beside a panel: frame $seen, work area $area"
    failures=$((failures + 1))
  fi
  kill "$pid" "$panel" 2> /dev/null
  wait "$pid" "$panel" 2> /dev/null
  pid=
}
for case in 1920x1080:1 1920x1080:1.25 1920x1080:1.5 1920x1080:2 1366x768:1 1366x768:1.25 1280x720:1 1280x720:1.5; do
  beside_a_panel "${case%:*}" "${case#*:}"
done
[ "$failures" -eq 0 ] && echo "every window has its designed outer size and place under openbox, and the main window is whole beside a panel"
exit $(( failures > 0 ))
