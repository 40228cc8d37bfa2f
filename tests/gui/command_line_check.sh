#!/usr/bin/env bash
# The command line, with no display at all: --help and --version print and
# end with status 0, anything else is refused with status 1; no window is
# ever attempted (without a display that would fail or hang).
set -uo pipefail
program=$1
version=$2
failures=0
errors=$(mktemp) || exit 1
trap 'rm -f "$errors"' EXIT
run() {  # expected-status expected-stdout-pattern expected-stderr-pattern args...
  local status=$1 out=$2 err=$3
  shift 3
  local got_out got_err got
  got_out=$(timeout 10 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$@" 2> "$errors")
  got=$?
  got_err=$(cat "$errors")
  if [ "$got" -ne "$status" ] || ! grep -qE -- "$out" <<<"$got_out" || ! grep -qE -- "$err" <<<"$got_err"; then
    echo "lorvena $*: status $got (expected $status)"
    echo "  stdout: $got_out"
    echo "  stderr: $got_err"
    failures=$((failures + 1))
  fi
}
run 0 '^Использование: lorvena \[параметр\]$' '^$' --help
run 0 '--version  показать версию и выйти' '^$' -h
run 0 "^Лорвена \\(lorvena\\) $version\$" '^$' --version
run 0 "^Лорвена \\(lorvena\\) $version\$" '^$' -v
run 1 '^$' '^lorvena: неизвестный параметр «--bogus»$' --bogus
run 1 '^$' '^Справка: lorvena --help$' --bogus=1
run 1 '^$' '^lorvena: лишний аргумент «matrix.txt»' matrix.txt
run 1 '^$' '^lorvena: после параметра «-style» нужно значение$' -style
# Qt's own options are Qt's: with them --help still answers.
run 0 '^Использование' '^$' -platform offscreen --help
[ "$failures" -eq 0 ] && echo "the command line answers as it should"
exit $(( failures > 0 ))
