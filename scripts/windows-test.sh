#!/usr/bin/env bash
# Cross-builds the program and its tests for Windows against the Qt given,
# and runs the tests under Wine in a fresh prefix on a virtual display.
#   bash scripts/windows-test.sh QT_PREFIX
# Called by scripts/windows.sh, which builds or finds that Qt.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
qt=$1
build=build/windows
jobs=$(nproc)

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DLORVENA_BUILD_TESTS=ON \
  -DLORVENA_FIND_ROOT_EXTRA="$qt" -DCMAKE_PREFIX_PATH="$qt" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$root/cmake/wine-run.sh" > "$build.configure.log" 2>&1 \
  || { cat "$build.configure.log"; exit 1; }
cmake --build "$build" --parallel "$jobs"
# The download: a portable zip and an installer.
bash scripts/windows-package.sh "$build" "$qt"

# A virtual display: Wine opens windows of its own even for the offscreen
# platform.
source scripts/xvfb.sh
start_xvfb 1920x1080
export WINEPREFIX=$root/$build/wine-prefix
cleanup() {
  wineserver -k 2> /dev/null || true
  kill "$xvfb_pid" 2> /dev/null || true
}
trap cleanup EXIT

bash scripts/wine-prefix.sh "$WINEPREFIX"
# One Wine server for the whole run: a test that starts while the previous
# test's server is shutting down could not reach it. Its helper processes
# start here, away from CTest's output pipes, which they would otherwise
# hold open.
wineserver -p
WINEDEBUG=-all wine cmd /c exit < /dev/null > /dev/null 2>&1 || true
export LORVENA_WIN_QT=$qt
ctest --test-dir "$build" --output-on-failure -j "$jobs"
