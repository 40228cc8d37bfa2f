#!/usr/bin/env bash
# The main window whole inside the work area under Wine at 150 % (144 DPI,
# a Windows student's scale) in a Wine virtual desktop of 1920 x 1080 with
# its taskbar, as Windows itself has the frame: FrameInWorkArea.exe starts
# the program, waits until its window has settled, and compares the
# window's outer rectangle with the work area. A prefix and a display of
# its own: the scale is the prefix's, and the desktop takes the display.
#   bash placement_check.sh FRAMEINWORKAREA.exe PROGRAM.exe
set -uo pipefail
helper=$1
program=$2
here=$(cd "$(dirname "$0")" && pwd)
root=$here/../..
work=$(mktemp -d)
export WINEPREFIX=$work/prefix WINEDEBUG=-all
# shellcheck source=scripts/xvfb.sh
source "$root/scripts/xvfb.sh"
on_exit "wineserver -k 2> /dev/null; wineserver -w 2> /dev/null; rm -rf '$work'"
start_xvfb 1920x1080 || exit 1
bash "$root/scripts/wine-prefix.sh" "$WINEPREFIX" || { echo "no Wine prefix"; exit 1; }

# 144 DPI where Wine reads it, and the taskbar on the named desktop.
reg=$work/scale.reg
{
  printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n"LogPixels"=dword:00000090\r\n'
  printf '\r\n[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Hardware Profiles\\Current\\Software\\Fonts]\r\n'
  printf '"LogPixels"=dword:00000090\r\n'
  printf '\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops\\lorvena]\r\n"EnableShell"=dword:00000001\r\n'
} > "$reg"
wine regedit "$(winepath -w "$reg")" > /dev/null 2>&1
wineserver -w

out=$work/frame.txt
LORVENA_WIN_QT=${LORVENA_WIN_QT:?} bash "$root/cmake/wine-run.sh" explorer "/desktop=lorvena,1920x1080" \
  "$(winepath -w "$helper")" "$(winepath -w "$out")" 144 "$(winepath -w "$program")" < /dev/null > /dev/null 2>&1 &
desktop=$!
for _ in $(seq 1800); do
  [ -s "$out" ] && tail -n 1 "$out" | tr -d '\r' | grep -qE '^(PASS|FAIL)' && break
  sleep 0.1
done
wineserver -k 2> /dev/null
wait "$desktop" 2> /dev/null
[ -s "$out" ] || { echo "FAIL: the helper wrote nothing"; exit 1; }
cat "$out"
[ "$(tail -n 1 "$out" | tr -d '\r')" = PASS ]
