#!/usr/bin/env bash
# Builds Лорвена and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh g++ cmake make qt6-base-dev fonts-liberation qt6-translations-l10n qt6-wayland
boost=$(bash scripts/boost.sh)
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DLORVENA_BUILD_TESTS=OFF -DLORVENA_BOOST_INCLUDE="$boost"
cmake --build build/release -j "$(nproc)"
exec ./build/release/ui/lorvena "$@"
