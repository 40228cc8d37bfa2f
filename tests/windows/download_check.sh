#!/usr/bin/env bash
# The Windows download as a user meets it, under Wine, each in a fresh
# prefix with nothing else installed:
#   zip        unpacked anywhere, the program starts, its window comes up with
#              its caption, Compute and a save work, «Выход» ends it with 0;
#   installer  a silent install puts the files, the Start-menu shortcut and
#              the uninstaller's registry entry in place, the installed
#              program starts, and a silent uninstall leaves none of them.
#   bash download_check.sh zip|installer FILE
# DISPLAY must name a display without a window manager.
set -euo pipefail
what=$1
file=$(realpath "$2")
caption="Нахождение произведения  и суммы матриц  и ход решения"
work=$(mktemp -d)
export WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all
unset WINEPATH QT_PLUGIN_PATH
cleanup() {
  wineserver -k 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

wineboot -i > /dev/null 2>&1 || true
wineserver -w
drive_c=$WINEPREFIX/drive_c

# The first window captioned exactly NAME, waited for up to TENTHS tenths
# of a second.
window_named() {
  local found
  for _ in $(seq "$2"); do
    found=$(xdotool search --name "^$1\$" 2> /dev/null | head -n 1) || true
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.1
  done
  return 1
}

# Starts the program at a Windows path, waits for its window, computes the
# start-up matrices and saves them to C:\1.txt with the dialog's defaults,
# then ends it through its menu.
use_program() {
  local exe=$1
  rm -f "$drive_c/1.txt"
  wine "$exe" > "$work/program.log" 2>&1 &
  local pid=$!
  local window
  window=$(window_named "$caption" 300) || fail "no window captioned as designed"
  sleep 1
  # Without a window manager Wine shows the client area only: the menu bar
  # on top, «Вычислить» at 32, 648 below it, the diskette at 776, 280.
  local menu=20
  xdotool mousemove --window "$window" 400 $((648 + menu + 15)) click 1
  sleep 0.5
  xdotool mousemove --window "$window" 786 $((280 + menu + 10)) click 1
  local dialog
  dialog=$(window_named "Сохранить" 100) || fail "the save dialog did not open"
  sleep 0.5
  xdotool key --window "$dialog" Return 2> /dev/null
  for _ in $(seq 100); do [ -s "$drive_c/1.txt" ] && break; sleep 0.1; done
  local expected
  expected=$(printf '+\r\n0*0 | 11 |     =0\r\n\r\n\r\n' | od -An -tx1)
  [ "$(od -An -tx1 < "$drive_c/1.txt" 2> /dev/null)" = "$expected" ] || fail "C:\\1.txt does not hold the answer"
  sleep 0.5
  # «Выход», the first item of the menu bar.
  xdotool mousemove --window "$window" 16 8 click 1
  local status=0
  for _ in $(seq 100); do kill -0 "$pid" 2> /dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2> /dev/null && fail "«Выход» did not end the program"
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || fail "the program ended with status $status"
}

case $what in
  zip)
    mkdir -p "$drive_c/Загрузки"
    (cd "$drive_c/Загрузки" && unzip -q "$file")
    folder=$(basename "$file" .zip)
    use_program "C:\\Загрузки\\$folder\\lorvena.exe"
    echo "the zip unpacked, ran, computed, saved and quit cleanly"
    ;;
  installer)
    wine "$file" /S
    wineserver -w
    dir="$drive_c/Program Files/Lorvena"
    for f in lorvena.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll platforms/qwindows.dll uninstall.exe README.md LICENSE.txt; do
      [ -f "$dir/$f" ] || fail "not installed: $f"
    done
    shortcut="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Лорвена.lnk"
    [ -f "$shortcut" ] || fail "no Start-menu shortcut"
    key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\lorvena'
    # Exported, the entry reads in UTF-16 whatever the console's code page.
    wine reg export "$key" 'C:\entry.reg' /y > /dev/null 2>&1 || fail "no uninstaller entry in the registry"
    entry=$(iconv -f UTF-16 -t UTF-8 "$drive_c/entry.reg" | tr -d '\r')
    version=$(basename "$file" | sed 's/lorvena-\(.*\)-win64-setup.exe/\1/')
    for line in '"DisplayName"="Лорвена"' "\"DisplayVersion\"=\"$version\"" '"Publisher"="Разработчики Лорвены"' \
                '"DisplayIcon"="C:\\Program Files\\Lorvena\\lorvena.exe,0"' \
                '"UninstallString"="\"C:\\Program Files\\Lorvena\\uninstall.exe\""'; do
      grep -qxF "$line" <<<"$entry" || fail "the uninstaller's entry lacks $line"
    done
    grep -qE '^"EstimatedSize"=dword:0000[0-9a-f]{4}$' <<<"$entry" || fail "no EstimatedSize in kB"
    use_program 'C:\Program Files\Lorvena\lorvena.exe'
    rm -f "$drive_c/1.txt"
    wine "C:\\Program Files\\Lorvena\\uninstall.exe" /S
    # The uninstaller runs on from a copy of itself.
    for _ in $(seq 300); do [ -e "$dir" ] || break; sleep 0.1; done
    wineserver -w
    [ -e "$dir" ] && fail "files left behind: $(find "$dir" | head)"
    [ -e "$shortcut" ] && fail "the shortcut is left behind"
    wine reg query "$key" > /dev/null 2>&1 && fail "the registry entry is left behind"
    echo "installed silently, ran, computed, saved, quit, and uninstalled without leftovers"
    ;;
  *) fail "what to check: zip or installer" ;;
esac
