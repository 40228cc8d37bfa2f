#!/usr/bin/env bash
# Screenshots of the real program as a user drives it with the keyboard:
# two 6 × 6 matrices typed cell by cell, Enter on «Вычислить», the answer.
#   bash scripts/screenshots.sh OUT.png WIDTHxHEIGHT SCALE COMMAND...
# Starts its own Xvfb (no window manager); SCALE is QT_SCALE_FACTOR. Set
# DIALOG=save|settings|about to photograph that dialog over the window.
set -euo pipefail
bash "$(dirname "$0")/deps.sh" xvfb xauth x11-utils xdotool imagemagick
out=$(realpath -m "$1")
geometry=$2
scale=$3
shift 3
program=
trap '[ -z "$program" ] || kill "$program" 2> /dev/null || true' EXIT
# shellcheck source=scripts/xvfb.sh
source "$(dirname "$0")/xvfb.sh"
start_xvfb "$geometry"
unset QT_QPA_PLATFORM
QT_SCALE_FACTOR=$scale LANG=${LANG_FOR_SHOT:-ru_RU.UTF-8} "$@" > /dev/null 2>&1 &
program=$!
caption="Нахождение произведения  и суммы матриц  и ход решения"
window=
for _ in $(seq 300); do
  window=$(xdotool search --name "^${caption}\$" 2> /dev/null | head -n 1) && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "no window"; exit 1; }
sleep 2
key() { xdotool key --delay 15 "$@" 2> /dev/null; sleep 0.05; }
typekeys() { xdotool type --delay 15 -- "$1" 2> /dev/null; }
# A click into the first size field, as a user starts.
s=${scale%.*}
xdotool mousemove --window "$window" $((64 * s)) $(((44 + ${FRAME_TOP:-0}) * s)) click 1 2> /dev/null
sleep 0.3
# The size fields: columns and rows of the first matrix, columns of the
# second (its rows follow).
for size in 6 6 6; do
  key ctrl+a
  typekeys "$size"
  key Tab
done
key Tab
# The cells in reading order; Enter moves on to the next box and selects it.
# shellcheck disable=SC2054  # decimal commas: each word is one cell, as typed
first=(2 -1 0,5 3 1 4  1 2 3 4 5 6  0 1 0 1 0 1  -2 3 1,25 0 2 1  5 4 3 2 1 0  1 1 1 1 1 1)
# shellcheck disable=SC2054  # decimal commas, as above
second=(1 0 2 1 0 3  0 1 1 2 1 0  3 2 1 0 -1 2  1 1 0 0 1 1  2 0 1 3 1 2  0,5 1 2 1 0 4)
key ctrl+a
for v in "${first[@]}" "${second[@]}"; do
  typekeys "$v"
  key Return
done
# Enter on «Вычислить».
key Return
sleep 1
# The dialogs: the diskette over the answer, and the menu's items (FRAME_TOP
# is the height of a frame the window system draws above the menu bar).
top=${FRAME_TOP:-0}
case ${DIALOG:-} in
  save) xdotool mousemove --window "$window" $((786 * s)) $(((290 + 20 + top) * s)) click 1 ;;
  settings) xdotool mousemove --window "$window" $((70 * s)) $(((8 + top) * s)) click 1 ;;
  about) xdotool mousemove --window "$window" $((150 * s)) $(((8 + top) * s)) click 1 ;;
esac
sleep 1.5
import -window root "$out"
echo "$out"
