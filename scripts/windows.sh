#!/usr/bin/env bash
# Builds Лорвена for 64-bit Windows on Debian and runs its tests under Wine.
#
#   bash scripts/windows.sh          # Qt (once), the program, the tests, the download
#   bash scripts/windows.sh qt       # only Qt for Windows, into the cache
#
# Qt for Windows is built once from Debian's own source of the Qt that the
# Linux build uses, into $LORVENA_CACHE (default ~/.cache/lorvena), under a
# name made of its version and a digest of its options, so that later runs
# reuse it. Nothing of it enters the repository.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
what=${1:-all}

bash scripts/deps.sh g++-mingw-w64-x86-64-posix cmake ninja-build qt6-base-dev-tools qt6-base-dev \
  qt6-translations-l10n dpkg-dev xz-utils wine wine64 xvfb xauth locales fonts-liberation nsis \
  zip unzip binutils-mingw-w64-x86-64 googletest x11-utils xdotool icoutils

cache=${LORVENA_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/lorvena}
jobs=$(nproc)
qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)  # e.g. 6.4.2+dfsg-10
qt_upstream=${qt_version%%+*}
qt_upstream=${qt_upstream#*:}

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
digest=$(printf '%s\n' "$qt_version" "${qt_options[@]}" "$(x86_64-w64-mingw32-g++-posix -dumpversion)" \
  | sha256sum | cut -c1-12)
qt_prefix=$cache/qt-$qt_upstream-win64-$digest
# Debian's source of that Qt; the download takes Qt's licence texts from it.
export LORVENA_QT_SOURCE=$cache/src/qtbase-everywhere-src-$qt_upstream

build_qt() {
  if [ -f "$qt_prefix/.complete" ]; then
    echo "Qt for Windows: $qt_prefix (cached)"
    return
  fi
  local src=$cache/src
  mkdir -p "$src"
  local tree=$LORVENA_QT_SOURCE
  if [ ! -d "$tree" ]; then
    if ! ls "$src"/qt6-base_*.orig.tar.xz > /dev/null 2>&1; then
      # Debian's own source of the same Qt; a deb-src line of our own when
      # none is set up, leaving the system's other sources alone.
      if ! apt-get source --download-only --print-uris qt6-base > /dev/null 2>&1; then
        local list=/etc/apt/sources.list.d/lorvena-src.sources
        local as_root=()
        [ "$(id -u)" -eq 0 ] || as_root=(sudo)
        printf '%s\n' "Types: deb-src" "URIs: http://deb.debian.org/debian" \
          "Suites: bookworm bookworm-updates" "Components: main" \
          "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" | "${as_root[@]}" tee "$list" > /dev/null
        "${as_root[@]}" apt-get update -qq
      fi
      (cd "$src" && apt-get source -qq --download-only "qt6-base=$qt_version")
    fi
    tar -C "$src" -xf "$src"/qt6-base_*.orig.tar.xz
  fi
  local work=$cache/qt-build-$digest
  rm -rf "$work" "$qt_prefix"
  echo "Building Qt $qt_upstream for Windows into $qt_prefix ($jobs jobs)"
  cmake -S "$tree" -B "$work" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_INSTALL_PREFIX="$qt_prefix" "${qt_options[@]}" > "$cache/qt-configure-$digest.log" 2>&1 \
    || { tail -n 60 "$cache/qt-configure-$digest.log"; exit 1; }
  cmake --build "$work" --parallel "$jobs" > "$cache/qt-build-$digest.log" 2>&1 \
    || { grep -B5 -A20 -m3 'error' "$cache/qt-build-$digest.log" | head -n 120; exit 1; }
  cmake --install "$work" > /dev/null
  rm -rf "$work"
  touch "$qt_prefix/.complete"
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

build_qt
[ "$what" = qt ] && exit 0
ensure_locales

exec bash scripts/windows-test.sh "$qt_prefix"
