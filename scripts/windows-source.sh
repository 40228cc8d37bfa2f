#!/usr/bin/env bash
# Makes the source archive that goes beside the Windows download: the
# program's own source at the version built, and Qt's source as its DLLs
# were built (Debian's source package, the list of its patches applied, our
# patches, the configure options), so that whoever has the download can
# rebuild every part of it. Everything comes from the Qt prefix, which
# scripts/windows.sh fills when it builds Qt: nothing is downloaded here.
#   bash scripts/windows-source.sh BUILD QT_PREFIX
# Leaves BUILD/lorvena-<version>-win64-source.tar, and BUILD/SOURCE.txt, the
# note on it that the download carries in its licenses folder.
set -euo pipefail
build=$(realpath "$1")
qt=$(realpath "$2")
cd "$(dirname "$0")/.."
version=$(sed -n 's/^project(lorvena VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name=lorvena-$version-win64-source
archive=$build/$name.tar
from=$qt/source
[ -f "$from/BUILT-FROM.txt" ] || { echo "$qt holds no record of its source ($from); build it with scripts/windows.sh" >&2; exit 1; }
dsc=$(cd "$from" && ls -- *.dsc)
debian_version=${dsc#qt6-base_}
debian_version=${debian_version%.dsc}
qt_upstream=$(sed -n '1s/^Qt \([0-9.]*\) .*/\1/p' "$from/BUILT-FROM.txt")

stage=$(mktemp -d "$build/source.partial.XXXXXX")
trap 'rm -rf "$stage"' EXIT
top=$stage/$name
mkdir -p "$top/qt"

# The program: the tracked files as they are in the tree that was built,
# committed or not; outside a git checkout, the tree itself without its
# build folders.
if git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
  # The tracked files as they are, as a commit of their own (git stash
  # create touches neither the tree nor the index).
  rev=$(git -c user.name=lorvena -c user.email=lorvena@localhost stash create)
  rev=${rev:-HEAD}
  git archive --format=tar --prefix="lorvena-$version/" "$rev" | tar -C "$top" -x
  described=$(git describe --always --dirty 2> /dev/null || git rev-parse --short HEAD)
else
  mkdir -p "$top/lorvena-$version"
  tar -c --exclude=./build --exclude=./.git . | tar -C "$top/lorvena-$version" -x
  described="the source tree as built"
fi

# Qt: Debian's source package exactly as downloaded (dpkg-source -x
# unpacks it and applies Debian's patches), our patches and their order,
# and how it was configured.
while read -r file; do cp "$from/$file" "$top/qt/"; done < <(
  sed -n '/^Files:/,/^[^ ]/s/^ [0-9a-f]\{32\} [0-9]* \(.*\)$/\1/p' "$from/$dsc"
  echo "$dsc"
)
cp -r "$from/lorvena-patches" "$top/qt/lorvena-patches"
cp "$from/BUILT-FROM.txt" "$top/qt/BUILT-FROM.txt"

cat > "$top/README.txt" << EOF
The source of Лорвена $version for Windows, as built
====================================================

lorvena-$version/
    The program's own source ($described). It builds on Debian 12 for
    Linux and, with scripts/windows.sh, for Windows: see its README.md.

qt/
    The source of the Qt DLLs of the download: Debian's source package
    qt6-base $debian_version, unchanged:
$(find "$top/qt" -maxdepth 1 -name 'qt6-base_*' -printf '        %f\n' | sort)
    unpacked with Debian's patches applied by
        dpkg-source -x $dsc qtbase
    then the patches in lorvena-patches/ applied in the order of its
    series file (patch -p1 in qtbase), and built with MinGW-w64 as
    BUILT-FROM.txt says (the same steps that scripts/windows.sh of the
    program's source takes).
EOF

# The note in the download's licenses folder.
cat > "$build/SOURCE.txt" << EOF
Where the source is
===================

Лорвена is free software under the GNU General Public License, version 3
or later (LICENSE.txt). The Qt libraries beside it (Qt6Core.dll,
Qt6Gui.dll, Qt6Widgets.dll and the plugins) are under the GNU Lesser
General Public License, version 3 (Qt-LGPL-3.0.txt).

The whole source of this download is in $name.tar,
published beside it. It holds:
  - lorvena-$version/: the program's source at this version;
  - qt/: the source the Qt DLLs were built from: Debian's source package
    qt6-base $debian_version (Debian's patches, among them its security
    fixes, applied as dpkg-source -x applies them), the program's own
    patches to Qt in lorvena-patches/, and the configure options.

How the DLLs were built: Qt $qt_upstream from that source, as shared
libraries, cross-compiled on Debian 12 by scripts/windows.sh of the
program's source with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix
$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix)); qt/BUILT-FROM.txt in the archive lists every option.
The MinGW runtime DLLs (libstdc++, libgcc, libwinpthread) are Debian's
own builds (GCC-runtime.txt, MinGW-w64.txt).
You may replace the Qt DLLs with your own build of the same Qt version.
EOF

tar -C "$stage" -cf "$archive.partial" --sort=name --owner=0 --group=0 --numeric-owner \
  --mode=u+rwX,go+rX,go-w "$name"
mv "$archive.partial" "$archive"
echo "$(basename "$archive"): $(du -k "$archive" | cut -f1) kB"
