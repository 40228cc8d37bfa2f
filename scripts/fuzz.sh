#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for SECONDS (default 60),
# starting from the seed corpus in tests/fuzz/corpus.
#   bash scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
bash scripts/deps.sh clang libclang-rt-14-dev cmake make
boost=$(bash scripts/boost.sh)
CC=clang CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLORVENA_BOOST_INCLUDE="$boost" \
  -DLORVENA_BUILD_GUI=OFF -DLORVENA_BUILD_TESTS=OFF -DLORVENA_SANITIZE=ON -DLORVENA_FUZZ=ON > /dev/null
cmake --build build/fuzz -j "$(nproc)"
# Without coverage instrumentation in the core libFuzzer would mutate blindly.
if ! nm build/fuzz/core/libcore.a | grep -c "__sanitizer_cov" > /dev/null; then
  echo "the fuzz build's core library carries no coverage instrumentation" >&2
  exit 1
fi

status=0
for target in FuzzParseNumber FuzzFormatNumber FuzzRun FuzzExpression; do
  work=build/fuzz/corpus/$target
  mkdir -p "$work" build/fuzz/artifacts
  echo "== $target, $seconds s"
  if ! "build/fuzz/tests/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix=build/fuzz/artifacts/"$target"- "$work" "tests/fuzz/corpus/$target" \
      > "build/fuzz/$target.log" 2>&1; then
    tail -n 40 "build/fuzz/$target.log"
    status=1
  fi
  grep -E "^(Done|stat::number_of_executed_units|stat::peak_rss_mb)|INITED cov" "build/fuzz/$target.log" || true
done
exit $status
