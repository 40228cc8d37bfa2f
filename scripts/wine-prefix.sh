#!/usr/bin/env bash
# Makes a fresh Wine prefix for the Windows tests: 64-bit, with faces that
# have the metrics of the ones the windows ask for (the Liberation fonts,
# with Cyrillic) standing in for Times New Roman, Arial, Courier New and MS
# Sans Serif, as Windows' own would.
#   bash scripts/wine-prefix.sh PREFIX        (DISPLAY must be set)
set -euo pipefail
prefix=$1
rm -rf "$prefix"
export WINEPREFIX=$prefix WINEARCH=win64 WINEDEBUG=-all
wineboot -i > /dev/null 2>&1 || true
wineserver -w
# Wine links the user's Documents, Desktop and the like to the Unix home
# folder; here they are folders of the prefix, so that what the tests save
# there stays inside it, as on Windows.
for link in "$prefix"/drive_c/users/*/*; do
  if [ -L "$link" ]; then rm "$link" && mkdir "$link"; fi
done

fonts=$prefix/drive_c/windows/Fonts
mkdir -p "$fonts"
cp /usr/share/fonts/truetype/liberation/Liberation*.ttf "$fonts/"
reg=$(mktemp --suffix=.reg)
trap 'rm -f "$reg"' EXIT
{
  printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
  printf '"Times New Roman"="Liberation Serif"\r\n'
  printf '"Arial"="Liberation Sans"\r\n'
  printf '"Courier New"="Liberation Mono"\r\n'
  printf '"MS Sans Serif"="Liberation Sans"\r\n'
  printf '"Microsoft Sans Serif"="Liberation Sans"\r\n'
  printf '"Tahoma"="Liberation Sans"\r\n'
  printf '"Segoe UI"="Liberation Sans"\r\n'
  # Without a window manager Wine draws the windows' frames itself, as
  # Windows does.
  printf '\r\n[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\r\n"Managed"="N"\r\n"Decorated"="N"\r\n'
} > "$reg"
wine regedit "$(winepath -w "$reg")" > /dev/null 2>&1
wineserver -w
