#!/usr/bin/env bash
# The test command (scripts/test.sh, through .ci/run) on a small stand-in
# project, with its other steps (packages, fuzzing, Windows) stood in for:
# started from another folder, it runs the tests even in build folders once
# configured with the tests off; and a suite that has no test fails it.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "$*"; failures=$((failures + 1)); }

project=$scratch/project
mkdir -p "$project/scripts" "$project/.ci"
cp "$root/scripts/test.sh" "$project/scripts/"
cp "$root/.ci/run" "$project/.ci/"
printf '#!/bin/sh\nexit 0\n' > "$project/scripts/deps.sh"
printf '#!/bin/sh\necho /usr/include\n' > "$project/scripts/boost.sh"
for step in fuzz windows; do
  printf '#!/bin/sh\necho %s >> "%s/steps"\n' "$step" "$scratch" > "$project/scripts/$step.sh"
done
# The tests exist only with the options the test command asks for; a
# folder configured with NO_TESTS=ON has none at all.
cat > "$project/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(standin LANGUAGES NONE)
option(LORVENA_BUILD_GUI "" ON)
option(LORVENA_BUILD_TESTS "" OFF)
option(LORVENA_SANITIZE "" OFF)
option(NO_TESTS "" OFF)
if(LORVENA_BUILD_TESTS AND LORVENA_BUILD_GUI AND NOT NO_TESTS)
  enable_testing()
  add_test(NAME ran COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/ran)
endif()
CMAKE

configure_off() {  # build folders as a plain build leaves them
  rm -rf "$project/build" "$scratch/steps"
  for build in test sanitize; do
    cmake -S "$project" -B "$project/build/$build" -DLORVENA_BUILD_TESTS=OFF -DLORVENA_BUILD_GUI=OFF "$@" > /dev/null
  done
}

configure_off
if (cd / && bash "$project/.ci/run") > "$scratch/log" 2>&1; then
  for build in test sanitize; do
    [ -e "$project/build/$build/ran" ] || fail "the tests of build/$build did not run"
  done
  [ "$(tr '\n' ' ' 2> /dev/null < "$scratch/steps")" = "fuzz windows " ] || fail "the later steps did not run"
else
  fail "started from /, the test command failed:"
  tail -n 20 "$scratch/log"
fi

configure_off -DNO_TESTS=ON
if (cd "$project" && bash scripts/test.sh) > "$scratch/log" 2>&1; then
  fail "a suite with no test passes"
elif [ -e "$scratch/steps" ]; then
  fail "after a suite with no test the later steps still ran"
fi

[ "$failures" -eq 0 ] && echo "the test command runs from anywhere and fails when nothing is tested"
exit $(( failures > 0 ))
