#!/usr/bin/env bash
# What the desktop receives from the main window on X11, read back from the
# X server as a taskbar or a window manager reads it: the caption, the
# taskbar text (the icon name) and the class the desktop entry is matched by.
#   bash window_properties_check.sh PROGRAM
set -euo pipefail
here=$(dirname "$0")
program=$1
pid=
trap '[ -z "$pid" ] || kill "$pid" 2> /dev/null || true' EXIT
# shellcheck source=scripts/xvfb.sh
source "$here/../../scripts/xvfb.sh"
start_xvfb 1280x1024
export LC_ALL=C.UTF-8
QT_QPA_PLATFORM=xcb "$program" > /dev/null 2>&1 &
pid=$!

caption='Нахождение произведения  и суммы матриц  и ход решения'
want=$(printf '%s\n' "_NET_WM_NAME(UTF8_STRING) = \"$caption\"" '_NET_WM_ICON_NAME(UTF8_STRING) = "Лорвена"' \
  'WM_CLASS(STRING) = "lorvena", "lorvena"')
for _ in $(seq 100); do
  for id in $(xdotool search --classname lorvena 2> /dev/null); do
    got=$(xprop -id "$id" _NET_WM_NAME _NET_WM_ICON_NAME WM_CLASS 2> /dev/null) || continue
    if grep -qF "$caption" <<< "$got"; then
      [ "$got" = "$want" ] && { echo "caption, taskbar text and class as expected"; exit 0; }
      printf 'the main window says:\n%s\nexpected:\n%s\n' "$got" "$want"
      exit 1
    fi
  done
  sleep 0.1
done
echo "no window with the caption appeared"
exit 1
