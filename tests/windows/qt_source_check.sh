#!/usr/bin/env bash
# The source archive beside the Windows download, and the Qt source cache
# that it rebuilds, as their users meet them:
#   - the archive holds the program's source and Debian's source package of
#     Qt with our patches and the build record; the download's licenses
#     folder says where it is;
#   - the archive's own scripts/windows.sh, given only the archive's qt/
#     folder as its cache, unpacks the same source the DLLs were built from;
#   - an unpack killed half-way leaves no tree behind that a later run would
#     take for whole, and the next run makes it whole;
#   - a damaged tarball is refused by its checksum, leaving no tree.
#   bash qt_source_check.sh BUILD QT_PREFIX
set -euo pipefail
build=$(realpath "$1")
qt=$(realpath "$2")
version=$(sed -n 's/^project(lorvena VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")
name=lorvena-$version-win64-source
work=$(mktemp -d)
runner=
cleanup() {
  [ -z "$runner" ] || kill -KILL -- "-$runner" 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

# The archive and what it holds.
tar -C "$work" -xf "$build/$name.tar"
top=$work/$name
[ -f "$top/lorvena-$version/CMakeLists.txt" ] || fail "no program source in the archive"
[ -f "$top/lorvena-$version/scripts/windows.sh" ] || fail "no build script in the archive"
cmp -s "$top/lorvena-$version/scripts/windows.sh" "$(dirname "$0")/../../scripts/windows.sh" \
  || fail "the archive's build script is not the one built with"
dsc=$(cd "$top/qt" && ls -- *.dsc)
while read -r f; do
  [ -f "$top/qt/$f" ] || fail "the archive lacks $f, which $dsc names"
done < <(sed -n '/^Files:/,/^[^ ]/s/^ [0-9a-f]\{32\} [0-9]* \(.*\)$/\1/p' "$top/qt/$dsc")
[ -f "$top/qt/lorvena-patches/series" ] || fail "no series of our patches in the archive"
grep -q -- '-DFEATURE_network=OFF' "$top/qt/BUILT-FROM.txt" || fail "the configure options are not in the archive"
grep -q "dpkg-source -x $dsc" "$top/README.txt" || fail "the archive's README does not say how to unpack Qt"

# The download's note on it.
note=$(unzip -p "$build/lorvena-$version-win64.zip" "lorvena-$version-win64/licenses/SOURCE.txt") \
  || fail "the zip's licenses folder has no SOURCE.txt"
grep -qF "$name.tar" <<< "$note" || fail "SOURCE.txt does not name $name.tar"
debian_version=$(sed -n 's/^Version: //p' "$top/qt/$dsc")
grep -qF "qt6-base $debian_version" <<< "$note" || fail "SOURCE.txt does not name Debian's version of Qt"

# A cache holding only what the archive brought.
cache=$work/cache
download=$cache/src/qt6-base_${debian_version#*:}
mkdir -p "$download"
cp "$top/qt/"qt6-base_* "$download/"
script=$top/lorvena-$version/scripts/windows.sh

# Killed while dpkg-source unpacks.
setsid env LORVENA_CACHE="$cache" bash "$script" source > "$work/first.log" 2>&1 &
runner=$!
for _ in $(seq 600); do
  [ -n "$(find "$cache/src" -path '*.partial.*/*' -print -quit 2> /dev/null)" ] && break
  kill -0 "$runner" 2> /dev/null || { cat "$work/first.log"; fail "the unpack ended before it could be cut off"; }
  sleep 0.05
done
sleep 1
kill -0 "$runner" 2> /dev/null || { cat "$work/first.log"; fail "the unpack ended before it could be cut off"; }
kill -KILL -- "-$runner"
wait "$runner" 2> /dev/null || true
runner=
trees=$(find "$cache/src" -mindepth 1 -maxdepth 1 -name 'qt6-base-*' ! -name '*.partial.*')
[ -z "$trees" ] || fail "a tree cut off half-way stands as whole: $trees"

# The next run makes it whole, and clears what the cut-off run left.
LORVENA_CACHE=$cache bash "$script" source > "$work/second.log" 2>&1 || { cat "$work/second.log"; fail "the run after the cut-off one failed"; }
tree=$(sed -n "s/^Qt's source for Windows: //p" "$work/second.log")
[ -d "$tree/qtbase/src" ] || fail "no tree after the second run"
left=$(find "$cache" -name '*.partial.*')
[ -z "$left" ] || fail "the cut-off run's leftovers remain: $left"
# Debian's series applied, all of it, as dpkg-source applies it.
diff <(sed -e 's/#.*//' -e '/^\s*$/d' "$tree/qtbase/debian/patches/series") "$tree/qtbase/.pc/applied-patches" \
  || fail "Debian's series is not applied as a whole"
# Owned by whoever runs it, with no group- or other-writable entry.
odd=$(find "$tree" \( ! -user "$(id -u)" -o -perm /022 \) ! -type l | head -n 3)
[ -z "$odd" ] || fail "entries not owned by the user or writable by others: $odd"
# The same source as the DLLs': Debian's version, its patches and ours.
diff <(sed -n '2,/^Configured/p' "$qt/source/BUILT-FROM.txt" | sed '$d') "$tree/patches.txt" \
  || fail "the archive does not rebuild the source the DLLs were built from"
diff -r "$qt/source/lorvena-patches" "$tree/lorvena-patches" || fail "our patches differ from those built"

# A damaged tarball is refused, and no tree is left.
rm -rf "$cache/src/qt6-base-"*
orig=$(find "$download" -name '*.orig.tar.*')
truncate -s -1000 "$orig"
if LORVENA_CACHE=$cache bash "$script" source > "$work/third.log" 2>&1; then
  fail "a damaged tarball was unpacked"
fi
grep -qi 'checksum\|size' "$work/third.log" || { cat "$work/third.log"; fail "the refusal does not name the checksum"; }
grep -q "$cache/logs/dpkg-source.log" "$work/third.log" || fail "the refusal does not say where the log is"
trees=$(find "$cache/src" -mindepth 1 -maxdepth 1 -name 'qt6-base-*')
[ -z "$trees" ] || fail "a tree was left from a damaged tarball: $trees"
echo "source archive and Qt source cache: as designed"
