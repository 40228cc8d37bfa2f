#!/usr/bin/env bash
# Builds everything (the program, the tests and the benchmarks) and runs
# every test; runs the fuzz targets of the core for a minute each; builds
# again with AddressSanitizer and UndefinedBehaviorSanitizer and runs every
# test once more; then builds for Windows and runs the tests under Wine. The
# benchmarks are built but not timed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh g++ cmake make qt6-base-dev libboost-dev libgtest-dev libbenchmark-dev fonts-liberation qt6-translations-l10n \
  dpkg-dev desktop-file-utils appstream libx11-dev libxdamage-dev valgrind lintian mandoc man-db qt6-wayland weston \
  xvfb x11-utils xdotool python3-pyatspi at-spi2-core dbus
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLORVENA_BUILD_TESTS=ON
cmake --build build/test -j "$jobs"
ctest --test-dir build/test --output-on-failure -j "$jobs"

# The core's fuzz targets, a minute each.
bash scripts/fuzz.sh 60

cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLORVENA_BUILD_TESTS=ON -DLORVENA_SANITIZE=ON
cmake --build build/sanitize -j "$jobs"
ctest --test-dir build/sanitize --output-on-failure -j "$jobs"

# Windows: Qt for Windows (built once into a cache), the program and its
# tests cross-built with MinGW-w64, run under Wine, and the download.
bash scripts/windows.sh
