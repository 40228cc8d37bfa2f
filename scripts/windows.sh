#!/usr/bin/env bash
# Builds Лорвена for 64-bit Windows on Debian and runs its tests under Wine.
#
#   bash scripts/windows.sh          # Qt (once), the program, the tests, the download
#   bash scripts/windows.sh qt       # only Qt for Windows, into the cache
#   bash scripts/windows.sh source   # Qt's source as built, into the cache (no build)
#
# Qt for Windows is built once from Debian's own source package of the Qt
# that the Linux build uses (the exact version installed), unpacked as
# dpkg-source -x does, so with Debian's patches, then with ours from
# scripts/qt-patches/. It goes into $LORVENA_CACHE (default
# ~/.cache/lorvena) under a name made of its version and a digest of its
# source, patches and options, so that later runs reuse it. Nothing of it
# enters the repository.
#
# The cache survives an interruption at any point: downloads and unpacked
# trees are made in a temporary folder and moved into place only when whole,
# the build folder is kept under its digest so that a build cut off resumes,
# an installed Qt counts only once it carries its .complete mark, and the
# build folder goes only after that mark is set. A lock keeps two runs that
# share the cache from working on it at once.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
what=${1:-all}
case $what in
  all | qt | source) ;;
  *) echo "usage: bash scripts/windows.sh [qt|source]" >&2; exit 2 ;;
esac

bash scripts/deps.sh g++-mingw-w64-x86-64-posix cmake ninja-build qt6-base-dev-tools qt6-base-dev \
  qt6-translations-l10n dpkg-dev xz-utils patch wine wine64 xvfb xauth locales fonts-liberation nsis \
  zip unzip binutils-mingw-w64-x86-64 googletest x11-utils xdotool icoutils

cache=${LORVENA_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/lorvena}
jobs=$(nproc)
qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)  # e.g. 6.4.2+dfsg-10
qt_upstream=${qt_version%%+*}
qt_upstream=${qt_upstream#*:}
qt_version_file=${qt_version#*:}  # the epoch is not part of file names

# Only what the program and its tests use: Core, Gui, Widgets and Test, the
# Windows platform plugin, the offscreen one for the tests and the style.
qt_options=(
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DBUILD_SHARED_LIBS=ON -DCMAKE_BUILD_TYPE=Release
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
  -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_testlib_selfcover=OFF
  -DFEATURE_opengl=ON -DINPUT_opengl=desktop -DFEATURE_opengl_dynamic=OFF
  -DFEATURE_openssl=OFF -DFEATURE_vulkan=OFF
  -DFEATURE_imageformat_jpeg=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=ON
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_system_libpng=OFF -DFEATURE_system_freetype=OFF -DFEATURE_system_doubleconversion=OFF
  # Debian's source has no wintab.h; the program takes no tablet input.
  -DFEATURE_tabletevent=OFF
)

# Debian's patches that are taken back out of the Windows build, one line
# each: "file: why". None is today: every patch of Debian's series applies
# to the Windows build and none harms it. The security fixes (QTextLayout's
# fixed-point overflow, the SQL, DNS and HSTS ones) are why the series is
# applied; those for other processors (HPPA, M68k, armel's yield), for the
# online documentation and for reproducible paths change nothing a Windows
# build compiles; cross.patch turns on the Android deployment tool of a
# cross build, which takes its tools from the host and so builds nothing
# more; force_shared_libzstd.patch only matters where a zstd is found, and
# the MinGW-w64 root has none.
debian_left_out=()

# Our own patches, applied after Debian's in the order of their series;
# the folder or its series may be missing.
patch_dir=scripts/qt-patches
our_patches=()
if [ -f "$patch_dir/series" ]; then
  while read -r line || [ -n "$line" ]; do
    line=${line%%#*}
    line=${line//[[:space:]]/}
    [ -n "$line" ] || continue
    [ -f "$patch_dir/$line" ] || { echo "$patch_dir/series names $line, which is not there" >&2; exit 1; }
    our_patches+=("$line")
  done < "$patch_dir/series"
fi

# The source as built: Debian's exact version, what is taken out of its
# series, and the contents of our patches.
source_digest=$({
  echo "qt6-base $qt_version_file"
  printf 'left out %s\n' "${debian_left_out[@]%%:*}"
  for p in "${our_patches[@]}"; do echo "$p $(sha256sum < "$patch_dir/$p" | cut -c1-64)"; done
} | sha256sum | cut -c1-12)
# Qt as built: that source, the options, the compiler and the toolchain file.
digest=$({
  echo "$source_digest"
  printf '%s\n' "${qt_options[@]}"
  x86_64-w64-mingw32-g++-posix -dumpversion
  sha256sum < cmake/mingw-w64-x86_64.cmake
} | sha256sum | cut -c1-12)

src=$cache/src
download=$src/qt6-base_$qt_version_file              # Debian's .dsc and tarballs
tree=$src/qt6-base-$qt_version_file-$source_digest   # unpacked and patched
qt_prefix=$cache/qt-$qt_upstream-win64-$digest
work=$cache/qt-build-$digest
logs=$cache/logs
dsc=qt6-base_$qt_version_file.dsc
# The download takes Qt's licence texts from the prefix, where the build
# puts them, so that a cache without the source still packages.
export LORVENA_QT_SOURCE=$qt_prefix

# A temporary folder beside its final place, on the same file system, so
# that moving it into place is one rename; left in $part, and removed on
# exit unless moved.
temporaries=()
cleanup_temporaries() {
  local t
  for t in "${temporaries[@]}"; do rm -rf "$t"; done
}
trap cleanup_temporaries EXIT
temporary_beside() {
  mkdir -p "$(dirname "$1")"
  part=$(mktemp -d "$1.partial.XXXXXX")
  temporaries+=("$part")
}

# Runs a command into a log; on failure shows the log's last lines and where
# it is, and stops.
logged() {
  local log=$1
  shift
  mkdir -p "$logs"
  if ! "$@" > "$log" 2>&1; then
    echo "FAILED: $*" >&2
    echo "--- last lines of $log:" >&2
    tail -n 40 "$log" >&2
    echo "--- the whole log: $log" >&2
    exit 1
  fi
}

# Debian's source package of the installed Qt, exactly that version, from
# Debian's archive (bookworm and its updates, and bookworm-security, where
# Qt's security updates come from). apt works here on a list of its own
# under the cache, so the system's sources stay as they are and no root is
# needed; apt checks what it downloads against the archive's signed index.
fetch_source() {
  [ -f "$download/$dsc" ] && return
  echo "Downloading Debian's source of qt6-base $qt_version"
  local apt=$cache/apt
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/sources"
  local stanza
  for stanza in "http://deb.debian.org/debian|bookworm bookworm-updates" \
    "http://deb.debian.org/debian-security|bookworm-security"; do
    printf '%s\n' "Types: deb-src" "URIs: ${stanza%%|*}" "Suites: ${stanza#*|}" "Components: main" \
      "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" ""
  done > "$apt/sources/debian-src.sources"
  local options=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt/sources"
    -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o "APT::Sandbox::User=$(id -un)")
  logged "$logs/apt-update.log" apt-get "${options[@]}" update
  local part
  temporary_beside "$download"
  if ! (cd "$part" && apt-get "${options[@]}" source -qq --download-only "qt6-base=$qt_version") \
    > "$logs/apt-source.log" 2>&1; then
    cat "$logs/apt-source.log" >&2
    echo "Debian's source of qt6-base $qt_version could not be downloaded (log: $logs/apt-source.log)." >&2
    echo "If Debian has a newer revision, upgrade the installed Qt first (apt-get upgrade)." >&2
    exit 1
  fi
  [ -f "$part/$dsc" ] || { echo "apt-get source gave no $dsc" >&2; exit 1; }
  mv -T "$part" "$download"
}

# Unpacks it as dpkg-source -x does: the checksums of the .dsc verified, the
# upstream tarball and Debian's one unpacked, Debian's series applied; then
# our series. dpkg-source unpacks with the user's own ownership and modes
# (tar --no-same-owner --no-same-permissions), also as root.
unpack_source() {
  [ -d "$tree" ] && return
  fetch_source
  echo "Unpacking Debian's source of qt6-base $qt_version with its patches"
  local part
  temporary_beside "$tree"
  mkdir -p "$logs"
  logged "$logs/dpkg-source.log" dpkg-source -x "$download/$dsc" "$part/qtbase"
  local entry
  for entry in "${debian_left_out[@]}"; do
    logged "$logs/patch-${entry%%:*}.log" patch -d "$part/qtbase" -p1 -R --batch --no-backup-if-mismatch \
      -i "$part/qtbase/debian/patches/${entry%%:*}"
  done
  local p
  for p in "${our_patches[@]}"; do
    echo "Applying $patch_dir/$p"
    logged "$logs/patch-$p.log" patch -d "$part/qtbase" -p1 --forward --batch --no-backup-if-mismatch \
      -i "$root/$patch_dir/$p"
  done
  # What the tree is, for the source archive and whoever looks at it.
  {
    echo "Debian's source package qt6-base $qt_version_file ($dsc), unpacked by dpkg-source -x"
    echo "Debian's patches applied (debian/patches/series):"
    sed -e 's/#.*//' -e '/^\s*$/d' -e 's/^/  /' "$part/qtbase/debian/patches/series"
    echo "Taken back out for Windows:"
    [ ${#debian_left_out[@]} -eq 0 ] && echo "  none"
    for entry in "${debian_left_out[@]}"; do echo "  $entry"; done
    echo "Then the patches of Лорвена (scripts/qt-patches/series), in this order:"
    [ ${#our_patches[@]} -eq 0 ] && echo "  none"
    for p in "${our_patches[@]}"; do echo "  $p"; done
  } > "$part/patches.txt"
  mkdir -p "$part/lorvena-patches"
  for p in "${our_patches[@]}"; do cp "$patch_dir/$p" "$part/lorvena-patches/"; done
  printf '%s\n' "${our_patches[@]}" > "$part/lorvena-patches/series"
  # dpkg-source leaves a copy of the upstream tarball beside the tree.
  rm -f "$part"/*.orig.tar.*
  chmod 755 "$part"
  mv -T "$part" "$tree"
}

# The .dsc and the files it names, which dpkg-source checks against it.
dsc_files() {
  echo "$dsc"
  sed -n '/^Files:/,/^[^ ]/s/^ [0-9a-f]\{32\} [0-9]* \(.*\)$/\1/p' "$download/$dsc"
}

configure=(cmake -S "$tree/qtbase" -B "$work" -G Ninja
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake"
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DCMAKE_INSTALL_PREFIX="$qt_prefix" "${qt_options[@]}")

# The build folder goes once its Qt is marked complete. Its own mark goes
# first: a removal cut off leaves at most a folder that counts as never
# configured, and the next run takes the installed Qt and removes the rest.
remove_build_folder() {
  [ -e "$work" ] || return 0
  rm -f "$work/.configured"
  rm -rf "$work"
}

build_qt() {
  if [ -f "$qt_prefix/.complete" ]; then
    remove_build_folder
    echo "Qt for Windows: $qt_prefix (cached)"
    return
  fi
  unpack_source
  # A configure cut off is done again; a build cut off resumes.
  if [ ! -f "$work/.configured" ]; then
    rm -rf "$work"
    echo "Configuring Qt $qt_upstream for Windows (log: $logs/qt-configure-$digest.log)"
    logged "$logs/qt-configure-$digest.log" "${configure[@]}"
    touch "$work/.configured"
  fi
  echo "Building Qt $qt_upstream for Windows into $qt_prefix ($jobs jobs; log: $logs/qt-build-$digest.log)"
  logged "$logs/qt-build-$digest.log" cmake --build "$work" --parallel "$jobs"
  # An install cut off is done again, from the build folder, which stays
  # until the Qt is complete.
  rm -rf "$qt_prefix"
  logged "$logs/qt-install-$digest.log" cmake --install "$work"
  # The licence texts go with it, and its source as built, for the source
  # archive beside the download: a cache without src/ still packages.
  cp -r "$tree/qtbase/LICENSES" "$qt_prefix/LICENSES"
  mkdir -p "$qt_prefix/source"
  local file
  while read -r file; do cp "$download/$file" "$qt_prefix/source/"; done < <(dsc_files)
  cp -r "$tree/lorvena-patches" "$qt_prefix/source/"
  {
    echo "Qt $qt_upstream for 64-bit Windows"
    cat "$tree/patches.txt"
    echo "Configured in an empty build folder with:"
    printf '%s\n' "${configure[@]}" | sed "s|$root|<lorvena source>|g; s|$cache|<cache>|g; s|^|  |; 2,\$s|^|  |"
    echo "Built with: cmake --build <build>; installed with: cmake --install <build>"
    echo "Compiler: x86_64-w64-mingw32-g++-posix $(x86_64-w64-mingw32-g++-posix -dumpversion) (Debian's MinGW-w64)"
  } > "$qt_prefix/source/BUILT-FROM.txt"
  touch "$qt_prefix/.complete"
  remove_build_folder
}

# Wine takes the regional settings from the locale, which must exist.
ensure_locales() {
  local missing=()
  for l in ru_RU.UTF-8 en_US.UTF-8; do
    locale -a 2> /dev/null | grep -qix "${l/UTF-8/utf8}" || missing+=("$l")
  done
  [ ${#missing[@]} -eq 0 ] && return
  local as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  for l in "${missing[@]}"; do
    echo "$l UTF-8" | "${as_root[@]}" tee -a /etc/locale.gen > /dev/null
  done
  "${as_root[@]}" locale-gen > /dev/null
}

mkdir -p "$cache"
exec 9> "$cache/.lock"
if ! flock -n 9; then
  echo "Waiting for another run that is working on $cache"
  flock 9
fi
# What a run cut off left half made; no other run is at work now.
rm -rf "$src"/*.partial.* "$cache"/*.partial.*
if [ "$what" = source ]; then
  unpack_source
  echo "Qt's source for Windows: $tree"
  exit 0
fi
build_qt
# The Qt in use stays; other runs may build beside it.
flock -u 9
exec 9>&-
[ "$what" = qt ] && exit 0
ensure_locales

bash scripts/windows-test.sh "$qt_prefix"
