#!/usr/bin/env bash
# The Windows executable as Explorer sees it: a GUI program (no console
# window) for Windows 10 or later (the header's subsystem version, and the
# manifest's supported systems), run with the user's own rights, the
# application icon with 16, 32, 48 and 256 pixel images, and the version
# information of its properties, read back from the file.
#   bash resources_check.sh lorvena.exe VERSION
set -euo pipefail
exe=$1
version=$2
fail() {
  echo "FAIL: $*"
  exit 1
}
headers=$(x86_64-w64-mingw32-objdump -p "$exe")
grep -qE '^Subsystem\s+00000002\s+\(Windows GUI\)' <<<"$headers" || fail "not a GUI program"
# An older Windows refuses to start it, rather than failing on a DLL of
# Windows 10 that it lacks.
subsystem=$(sed -n 's/^\(Major\|Minor\)SubsystemVersion\s*//p' <<<"$headers" | tr '\n' .)
[ "$subsystem" = "10.0." ] || fail "subsystem version ${subsystem%.}, not 10.0"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
wrestool -x -t 14 -o "$work" "$exe"
sizes=$(icotool -l "$work"/*.ico | sed -n 's/.*--width=\([0-9]*\) --height=\([0-9]*\).*/\1x\2/p' | sort -n | tr '\n' ' ')
[ "$sizes" = "16x16 32x32 48x48 256x256 " ] || fail "icon images: $sizes"

# The manifest: Windows 10 and 11 (one identifier for both), the rights of
# whoever starts it; DPI awareness is Qt's to set.
manifest=$(wrestool -x --raw -t 24 -n 1 "$exe" | tr -s ' \n' ' ')
grep -qF '<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>' <<<"$manifest" || fail "the manifest does not name Windows 10"
grep -qF 'level="asInvoker"' <<<"$manifest" || fail "the manifest does not run it as invoked"
if grep -qi '<dpiAware' <<<"$manifest"; then fail "the manifest sets DPI awareness, which Qt sets itself"; fi

strings=$(wrestool -x --raw -t 16 "$exe" | iconv -f UTF-16LE -t UTF-8 | tr '\0' '\n' | grep -v '^$')
expect() {  # key value: the value follows its key (after the entry's binary lengths)
  grep -A1 -E "(^|[^A-Za-z])$1\$" <<<"$strings" | sed -n 2p | grep -qxF "$2" || fail "version information: $1 is not «$2»"
}
expect ProductName "Лорвена"
expect FileVersion "$version"
expect ProductVersion "$version"
expect CompanyName "Разработчики Лорвены"
expect OriginalFilename "lorvena.exe"
grep -qE "FileDescription\$" <<<"$strings" || fail "no FileDescription"
grep -q "GNU GPL" <<<"$strings" || fail "no copyright notice"
echo "GUI program for Windows 10 and later, icon of $sizes, version information $version"
