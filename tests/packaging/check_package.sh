#!/usr/bin/env bash
# Builds the Debian package from a built tree, under the strictest umask a
# builder may have, lists it, unpacks it into a scratch root and starts the
# unpacked program, which must come up and quit cleanly when asked to.
#   bash check_package.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
umask 077

(cd "$scratch" && cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" > "$scratch/cpack.log") ||
  { cat "$scratch/cpack.log"; exit 1; }
deb=$(ls "$scratch"/out/*.deb)
echo "package: $(basename "$deb")"
dpkg-deb -f "$deb" Package Version Depends
contents=$(dpkg-deb -c "$deb")
for path in ./usr/bin/lorvena ./usr/share/applications/lorvena.desktop ./usr/share/metainfo/lorvena.metainfo.xml \
            ./usr/share/icons/hicolor/scalable/apps/lorvena.svg ./usr/share/icons/hicolor/48x48/apps/lorvena.png \
            ./usr/share/icons/hicolor/256x256/apps/lorvena.png \
            ./usr/share/doc/lorvena/copyright ./usr/share/doc/lorvena/changelog.gz \
            ./usr/share/man/man1/lorvena.1.gz ./usr/share/man/ru/man1/lorvena.1.gz \
            ./usr/share/doc/lorvena/guide/index.html ./usr/share/doc/lorvena/guide/main-window.png \
            ./usr/share/doc/lorvena/guide/save-dialog.png ./usr/share/doc/lorvena/guide/settings-dialog.png \
            ./usr/share/doc/lorvena/guide/about-dialog.png; do
  grep -q " $path\$" <<<"$contents" || { echo "missing from the package: $path"; exit 1; }
done
# The licence text is the system's, named by the copyright file.
if grep -q " ./usr/share/doc/lorvena/LICENSE\$" <<<"$contents"; then
  echo "the package carries its own LICENSE beside the copyright file"; exit 1
fi
# Modes as Debian wants them, whatever the umask: folders rwxr-xr-x, the
# program rwxr-xr-x, everything else rw-r--r--.
modes=$(awk '{ print $1, $6 }' <<<"$contents" | awk '
  $1 ~ /^d/ && $1 != "drwxr-xr-x" { print }
  $1 ~ /^-/ && $2 == "./usr/bin/lorvena" && $1 != "-rwxr-xr-x" { print }
  $1 ~ /^-/ && $2 != "./usr/bin/lorvena" && $1 != "-rw-r--r--" { print }')
[ -z "$modes" ] || { printf 'wrong modes in the package:\n%s\n' "$modes"; exit 1; }
dpkg-deb -f "$deb" Depends | grep -q "libqt6widgets6" || { echo "no Qt dependency found by shlibdeps"; exit 1; }
dpkg-deb -f "$deb" Depends | grep -q "fonts-liberation" || { echo "no font dependency"; exit 1; }

dpkg -x "$deb" "$scratch/root"
# The about box's link and the manual pages point to the guide as the
# package installs it; every picture the guide shows is there beside it.
guide=$scratch/root/usr/share/doc/lorvena/guide
pictures=$(grep -o '<img src="[^"]*"' "$guide/index.html" | sed 's/.*src="//; s/"$//') ||
  { echo "the package has no guide with pictures: $guide/index.html"; exit 1; }
while IFS= read -r picture; do
  [ -f "$guide/$picture" ] || { echo "the guide shows a picture the package lacks: $picture"; exit 1; }
done <<< "$pictures"
for page in man1/lorvena.1.gz ru/man1/lorvena.1.gz; do
  zcat "$scratch/root/usr/share/man/$page" | grep -q '^\.I /usr/share/doc/lorvena/guide/index\.html$' ||
    { echo "the manual page $page does not name the packaged guide"; exit 1; }
done
# A runtime folder of its own: without one Qt falls back to /tmp/runtime-USER.
mkdir -m 700 "$scratch/runtime"
export XDG_RUNTIME_DIR=$scratch/runtime
QT_QPA_PLATFORM=offscreen "$scratch/root/usr/bin/lorvena" &
pid=$!
sleep 2
kill -0 "$pid" || { echo "the installed program did not stay up"; exit 1; }
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || { echo "the installed program exited with $status when asked to quit"; exit 1; }
echo "the installed program started and quit cleanly"

# The developers' README stays in the source; users get the guide.
if grep -q 'README' <<< "$contents"; then echo "the package carries the developers' README"; exit 1; fi

# An install of the build itself keeps the licence text beside the guide.
cmake --install "$build" --prefix "$scratch/local" > /dev/null
[ -f "$scratch/local/share/doc/lorvena/LICENSE" ] || { echo "the install leaves out the LICENSE"; exit 1; }

# What a distribution checks before taking a package in: no error and no
# warning (the overrides in the package say why each is there).
lintian_status=0
tags=$(lintian --fail-on error,warning "$deb" 2>&1) || lintian_status=$?
grep -v "^running with root privileges" <<<"$tags" || true
[ "$lintian_status" -eq 0 ] || { echo "lintian reports errors or warnings"; exit 1; }
echo "lintian: no error, no warning"

