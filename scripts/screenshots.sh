#!/usr/bin/env bash
# Screenshots of the real program as a user drives it with the keyboard:
# the sizes, the cells with Enter from box to box, the selector with its
# arrows, Enter on «Вычислить», the answer.
#   bash scripts/screenshots.sh OUT.png WIDTHxHEIGHT SCALE COMMAND...
# Starts its own Xvfb (no window manager); SCALE is QT_SCALE_FACTOR. SCENE
# says what is typed:
#   product   (the default) two 6 × 6 matrices and their product;
#   inverse   A^-1 of a 3 × 3 by cofactors, its check and its answer;
#   equation  the system 1 1 1 / 2 -1 1 / 1 2 -1 with b = 6, 3, 2 on the
#             right, solved by A*X=B;
#   greyed    the same matrices, then det: the second matrix greyed;
#   step      A ~ B on a 3 × 4 augmented matrix: its first step checked,
#             the second matrix moved to the first with Ctrl+R, and the
#             next step typed with one entry wrong.
# Set DIALOG=save|settings|about to photograph that dialog over the window
# (product only). With CROP=1 the picture is the window alone (on Xvfb with
# no window manager it lies at the screen's top left corner), written as a
# PNG of at most 256 colours where that keeps it exact.
set -euo pipefail
bash "$(dirname "$0")/deps.sh" xvfb xauth x11-utils xdotool imagemagick
out=$(realpath -m "$1")
geometry=$2
scale=$3
shift 3
scene=${SCENE:-product}
case $scene in
  product | inverse | equation | greyed | step) ;;
  *) echo "no scene $scene: product, inverse, equation, greyed or step" >&2; exit 2 ;;
esac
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
# FRAME_TOP is the height of a frame the window system draws above the
# menu bar; the places below are the designed ones, the menu bar's 19
# pixels included.
s=${scale%.*}
top=${FRAME_TOP:-0}
click() {
  xdotool mousemove --window "$window" $(($1 * s)) $((($2 + top) * s)) click 1 2> /dev/null
  sleep 0.3
}
# Each word one cell, Enter after it: on to the next box, its text selected.
cells() {
  for v in "$@"; do
    typekeys "$v"
    key Return
  done
}
# The selector, from the item it shows to item $2 with the arrows, and
# Enter, which makes the choice.
operation=0
choose() {
  click 412 120
  while [ "$operation" -lt "$1" ]; do key Down; operation=$((operation + 1)); done
  while [ "$operation" -gt "$1" ]; do key Up; operation=$((operation - 1)); done
  key Return
}
# «Вычислить» is the control before the selector.
compute_from_selector() {
  key shift+Tab
  key Return
  sleep 1
}

case $scene in
  product)
    # A click into the first size field, as a user starts.
    click 64 44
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
    cells "${first[@]}" "${second[@]}"
    # Enter on «Вычислить».
    key Return
    sleep 1
    # The dialogs: the diskette over the answer, and the menu's items.
    case ${DIALOG:-} in
      save) click 786 310 ;;
      settings) click 70 8 ;;
      about) click 150 8 ;;
    esac
    ;;
  inverse)
    # A^-1 first, then the matrix: a= 3, Enter, b= 3, Enter, the cells, and
    # Enter from the last one reaches «Вычислить», the second matrix greyed.
    choose 4
    click 64 44
    typekeys 3
    key Return
    typekeys 3
    key Return
    cells 2 0 1  1 3 2  1 1 2
    key Return
    sleep 1
    ;;
  equation | greyed)
    # A on the left; A*X=B chosen, the second matrix has as many rows; its
    # a= set to 1 for the one column b.
    click 64 44
    typekeys 3
    key Return
    typekeys 3
    key Return
    cells 1 1 1  2 -1 1  1 2 -1
    choose 8
    click 680 44
    typekeys 1
    key Return
    key Return
    cells 6 3 2
    # Enter from the last box of b on «Вычислить».
    key Return
    sleep 1
    if [ "$scene" = greyed ]; then
      choose 3
      compute_from_selector
    fi
    ;;
  step)
    # A ~ B first: the second matrix takes the first's sizes.
    choose 15
    click 64 44
    typekeys 4
    key Return
    typekeys 3
    key Return
    # Enter from the first matrix's last box goes on into the second's.
    cells 2 1 -1 8  -3 -1 2 -11  -2 1 2 -3
    cells 2 1 -1 8  0 1/2 1/2 1  0 2 1 5
    key Return
    sleep 1
    # The checked matrix to the left; on the right only the third row
    # changes, its last entry written wrong.
    key ctrl+r
    click 505 165
    key ctrl+a
    cells 0 0 -1 9
    key Return
    sleep 1
    ;;
esac
sleep 1.5
if [ "${CROP:-0}" = 1 ]; then
  eval "$(xdotool getwindowgeometry --shell "$window")"
  raw=$(mktemp --suffix=.png)
  on_exit "rm -f '$raw'"
  import -window root "$raw"
  # shellcheck disable=SC2153  # WIDTH and HEIGHT come from the eval above
  convert "$raw" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage -strip "$out"
  # A palette where the window has few enough colours; the exact picture
  # otherwise.
  if [ "$(convert "$out" -format %k info:)" -le 256 ]; then
    convert "$out" -define png:compression-level=9 PNG8:"$out"
  else
    convert "$out" -define png:compression-level=9 "$out"
  fi
else
  import -window root "$out"
fi
echo "$out"
