#!/usr/bin/env bash
# Builds everything (the program, the tests and the benchmarks) and runs
# every test; runs the fuzz targets of the core for a minute each; builds
# again with AddressSanitizer and UndefinedBehaviorSanitizer and runs every
# test once more; then builds for Windows and runs the tests under Wine. The
# benchmarks are built but not timed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh g++ cmake make ninja-build qt6-base-dev libgtest-dev libbenchmark-dev fonts-liberation qt6-translations-l10n \
  dpkg-dev desktop-file-utils appstream libx11-dev libxdamage-dev valgrind lintian mandoc man-db qt6-wayland weston \
  xvfb xauth x11-utils xdotool openbox python3-pyatspi at-spi2-core dbus orca shellcheck clang-format-14 \
  texlive-latex-base texlive-lang-cyrillic
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

# Boost's headers, 1.81, from the cache (scripts/boost.sh says why).
boost=$(bash scripts/boost.sh)
# The options are given every time: a build folder once configured without
# the tests keeps them off otherwise, and a run that finds no test fails.
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DLORVENA_BUILD_TESTS=ON -DLORVENA_BUILD_GUI=ON -DLORVENA_BOOST_INCLUDE="$boost")
cmake -S . -B build/test "${options[@]}" -DLORVENA_SANITIZE=OFF
cmake --build build/test -j "$jobs"
ctest --test-dir build/test --output-on-failure --no-tests=error -j "$jobs"

# The core's fuzz targets, a minute each.
bash scripts/fuzz.sh 60

cmake -S . -B build/sanitize "${options[@]}" -DLORVENA_SANITIZE=ON
cmake --build build/sanitize -j "$jobs"
ctest --test-dir build/sanitize --output-on-failure --no-tests=error -j "$jobs"

# Windows: Qt for Windows (built once into a cache), the program and its
# tests cross-built with MinGW-w64, run under Wine, and the download.
bash scripts/windows.sh
