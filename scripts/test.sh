#!/usr/bin/env bash
# Builds everything (the program, the tests and the benchmarks) and runs
# every test. The benchmarks are built here but not timed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh g++ cmake make qt6-base-dev libgtest-dev libbenchmark-dev fonts-liberation
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/test -j "$(nproc)"
QT_QPA_PLATFORM=offscreen ctest --test-dir build/test --output-on-failure -j "$(nproc)"
