#!/usr/bin/env bash
# Lays out the Windows download from a Windows build: the program and its
# console twin, exactly the DLLs and Qt plugins they load, the translation
# of Qt's own texts, the guide and the licence texts; then zips it and
# builds the installer.
#   LORVENA_QT_SOURCE=QT_SOURCE_TREE bash scripts/windows-package.sh BUILD QT_PREFIX
# Leaves BUILD/lorvena-<version>-win64.zip and ...-win64-setup.exe.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$(realpath "$1")
qt=$2
version=$(sed -n 's/^project(lorvena VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name=lorvena-$version-win64
stage=$build/package/$name
objdump=x86_64-w64-mingw32-objdump
strip=x86_64-w64-mingw32-strip
runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
search=("$qt/bin" "$runtime" /usr/x86_64-w64-mingw32/lib)

rm -rf "$build/package"
mkdir -p "$stage"

# Qt's plugins that the program loads: the Windows platform and the style of
# today's Windows. Both are found by Qt beside the program.
plugins=(platforms/qwindows.dll styles/qwindowsvistastyle.dll)

# The DLLs are worked out from the import tables, program and plugins
# alike, recursively; those that are not found in Qt's or MinGW's folders
# are Windows' own.
declare -A seen=()
queue=("$build/ui/lorvena.exe" "$build/ui/lorvena-cli.exe")
for p in "${plugins[@]}"; do queue+=("$qt/plugins/$p"); done
while [ ${#queue[@]} -gt 0 ]; do
  file=${queue[0]}
  queue=("${queue[@]:1}")
  # Into a variable first: a failing objdump stops the script here, where
  # read from a process substitution it would leave a download without DLLs.
  headers=$("$objdump" -p "$file")
  while read -r dll; do
    key=${dll,,}
    [ -n "${seen[$key]:-}" ] && continue
    seen[$key]=none
    for dir in "${search[@]}"; do
      found=$(find "$dir" -maxdepth 1 -iname "$dll" -print -quit 2> /dev/null)
      if [ -n "$found" ]; then
        seen[$key]=$found
        queue+=("$found")
        break
      fi
    done
  done < <(sed -n 's/^\s*DLL Name: //p' <<<"$headers")
done

# The window program and its console twin, for «lorvena-cli --solve …» at a
# prompt.
cp "$build/ui/lorvena.exe" "$build/ui/lorvena-cli.exe" "$stage/"
for key in "${!seen[@]}"; do
  [ "${seen[$key]}" = none ] || cp "${seen[$key]}" "$stage/"
done
for p in "${plugins[@]}"; do
  mkdir -p "$stage/$(dirname "$p")"
  cp "$qt/plugins/$p" "$stage/$p"
done
find "$stage" -name '*.dll' -o -name '*.exe' | while read -r f; do "$strip" --strip-unneeded "$f"; done

# Qt's own texts in Russian, where the program looks for them.
mkdir -p "$stage/translations"
cp /usr/share/qt6/translations/qtbase_ru.qm "$stage/translations/"

# The licences: the program's (GPL-3.0-or-later), Qt's (LGPL-3.0) and the
# MinGW runtime's (GCC's runtime library exception to the GPL-3.0, and the
# MinGW-w64 licence of winpthreads). The developers' README stays in the
# source; the user guide is what users read.
# The user guide, where the about box links to it: guide\ beside the
# program (the build keeps it there beside the program it builds).
cp -r "$build/ui/guide" "$stage/guide"
mkdir -p "$stage/licenses"
cp LICENSE "$stage/LICENSE.txt"
qtsrc=${LORVENA_QT_SOURCE:?the Qt source tree, as scripts/windows.sh sets it}
cp "$qtsrc/LICENSES/LGPL-3.0-only.txt" "$stage/licenses/Qt-LGPL-3.0.txt"
cp "$qtsrc/LICENSES/GPL-3.0-only.txt" "$stage/licenses/GPL-3.0.txt"
# Debian's copyright files of the cross compiler's runtime (libstdc++,
# libgcc: GPL-3.0 with the GCC Runtime Library Exception) and of MinGW-w64
# (winpthreads).
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$stage/licenses/GCC-runtime.txt"
cp /usr/share/doc/mingw-w64-common/copyright "$stage/licenses/MinGW-w64.txt"
# Where the source of all of it is, and how the Qt DLLs were built (written
# by scripts/windows-source.sh with the source archive).
cp "$build/SOURCE.txt" "$stage/licenses/SOURCE.txt"
find "$stage" -name '*.txt' -o -name '*.md' | while read -r f; do sed -i 's/\r\?$/\r/' "$f"; done

(cd "$build/package" && rm -f "$build/$name.zip" && zip -qr -9 "$build/$name.zip" "$name")
echo "$(basename "$build/$name.zip"): $(du -k "$build/$name.zip" | cut -f1) kB, $(find "$stage" -type f | wc -l) files"

# What the uninstaller removes: exactly the files laid out here (checked
# first, so that nothing goes while one of them is taken), then their
# folders, deepest first, each only if nothing else is left in it.
files=$build/package/files.nsh
(cd "$stage" && find . -type f | sed 's|^\./||' | LC_ALL=C sort) > "$build/package/files.txt"
{
  echo '!macro LORVENA_CHECK_FILES'
  while read -r f; do
    # shellcheck disable=SC2016 # $INSTDIR is NSIS's, written as it is
    printf '  !insertmacro LORVENA_TAKEN "$INSTDIR\\%s"\n' "${f//\//\\}"
  done < "$build/package/files.txt"
  echo '!macroend'
  echo '!macro LORVENA_DELETE_FILES'
  while read -r f; do
    # shellcheck disable=SC2016 # $INSTDIR is NSIS's, written as it is
    printf '  Delete "$INSTDIR\\%s"\n' "${f//\//\\}"
  done < "$build/package/files.txt"
  echo '!macroend'
  echo '!macro LORVENA_REMOVE_FOLDERS'
  (cd "$stage" && find . -mindepth 1 -type d | sed 's|^\./||' | LC_ALL=C sort -r) | while read -r d; do
    # shellcheck disable=SC2016 # $INSTDIR is NSIS's, written as it is
    printf '  RMDir "$INSTDIR\\%s"\n' "${d//\//\\}"
  done
  echo '!macroend'
} > "$files"
# The picture of the wizard's first and last pages, from the program's icon.
bash scripts/deps.sh python3
python3 packaging/windows/wizard-picture.py ui/icons/lorvena.png "$build/package/wizard.bmp"

makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSTAGE="$stage" -DFILES="$files" \
  -DOUTFILE="$build/$name-setup.exe" -DICON="$root/ui/icons/lorvena.ico" -DPICTURE="$build/package/wizard.bmp" \
  "$root/packaging/windows/lorvena.nsi"
echo "$(basename "$build/$name-setup.exe"): $(du -k "$build/$name-setup.exe" | cut -f1) kB"
