#!/usr/bin/env bash
# A short session on the real windows under valgrind: compute, a bad cell's
# error box, the dialogs shown and a file saved. Any memory error, or any
# block definitely lost, fails.
set -euo pipefail
main=$1
dialogs=$2
screen=$3
log=$(mktemp)
trap 'rm -f "$log"' EXIT
run() {
  if ! QT_QPA_PLATFORM=offscreen:configfile=$screen valgrind --leak-check=full --show-leak-kinds=definite \
      --suppressions="$(dirname "$0")/valgrind.supp" \
      --errors-for-leak-kinds=definite --error-exitcode=99 --num-callers=40 --log-file="$log" "$@" > /dev/null; then
    cat "$log"
    exit 1
  fi
  grep -E "definitely lost|ERROR SUMMARY" "$log"
}
run "$main" computesTheWorkedExampleTypedKeyByKey badCellShowsTheErrorBoxAndGetsTheFocus menuShowsTheDialogsModally
run "$dialogs" savesTheWorkedExampleByteForByte boldAndItalicCombineAsTheButtonsShow
