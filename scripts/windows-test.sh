#!/usr/bin/env bash
# Cross-builds the program and its tests for Windows against the Qt given,
# and runs the tests under Wine in a fresh prefix on a virtual display.
#   bash scripts/windows-test.sh QT_PREFIX
# Called by scripts/windows.sh, which builds or finds that Qt.
set -euo pipefail
qt=$(realpath "$1")
cd "$(dirname "$0")/.."
root=$PWD
build=build/windows
jobs=$(nproc)

# A build folder made against another Qt starts afresh, so that nothing of
# the old Qt is found through CMake's cache.
mkdir -p "$build"
fresh=()
if [ -f "$build/CMakeCache.txt" ] && ! grep -qxF "LORVENA_WIN_QT:PATH=$qt" "$build/CMakeCache.txt"; then
  fresh=(--fresh)
fi
log=$build/configure.log
boost=$(bash scripts/boost.sh)
if ! cmake "${fresh[@]}" -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DLORVENA_BUILD_TESTS=ON -DLORVENA_BOOST_INCLUDE="$boost" \
  -DLORVENA_WIN_QT:PATH="$qt" -DQt6_DIR="$qt/lib/cmake/Qt6" \
  -DLORVENA_FIND_ROOT_EXTRA="$qt" -DCMAKE_PREFIX_PATH="$qt" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$root/cmake/wine-run.sh" > "$log" 2>&1; then
  tail -n 40 "$log"
  echo "The configure failed; its whole log: $root/$log"
  exit 1
fi
cmake --build "$build" --parallel "$jobs"
# The download: a portable zip and an installer, and beside them the
# source archive of what they contain (made first: the download's licences
# folder carries its note).
bash scripts/windows-source.sh "$build" "$qt"
bash scripts/windows-package.sh "$build" "$qt"

# A virtual display: Wine opens windows of its own even for the offscreen
# platform.
export WINEPREFIX=$root/$build/wine-prefix
# The run's Wine server and everything it started end with the run, before
# the display they use.
cleanup() {
  wineserver -k 2> /dev/null || true
  wineserver -w 2> /dev/null || true
}
trap cleanup EXIT
# shellcheck source=scripts/xvfb.sh
source scripts/xvfb.sh
start_xvfb 1920x1080

bash scripts/wine-prefix.sh "$WINEPREFIX"
# One Wine server for the whole run: a test that starts while the previous
# test's server is shutting down could not reach it. Its helper processes
# start here, away from CTest's output pipes, which they would otherwise
# hold open.
wineserver -p
WINEDEBUG=-all wine cmd /c exit < /dev/null > /dev/null 2>&1 || true
export LORVENA_WIN_QT=$qt
ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$jobs"
