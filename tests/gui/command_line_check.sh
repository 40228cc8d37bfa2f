#!/usr/bin/env bash
# The command line, with no display at all: --help and --version print and
# end with status 0, anything else is refused with status 1; no window is
# ever attempted (without a display that would fail or hang). Without a
# display the windows say so and end with status 1.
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
# An option that takes no value, given one.
run 1 '^$' '^lorvena: параметр «--help» не принимает значения$' --help=1
run 1 '^$' '^lorvena: параметр «-v» не принимает значения$' -v=2
# Output that cannot be written is an error, said on stderr, as with the
# system's own tools: a full device, a closed standard output.
for args in --version --help; do
  got_err=$(timeout 10 "$program" "$args" 2>&1 > /dev/full)
  got=$?
  if [ "$got" -ne 1 ] || ! grep -qE '^lorvena: ошибка записи: .+' <<<"$got_err"; then
    echo "lorvena $args > /dev/full: status $got (expected 1), stderr: $got_err"
    failures=$((failures + 1))
  fi
done
got_err=$(timeout 10 "$program" --version 2>&1 >&-)
got=$?
if [ "$got" -ne 1 ] || ! grep -qE '^lorvena: ошибка записи: .+' <<<"$got_err"; then
  echo "lorvena --version >&-: status $got (expected 1), stderr: $got_err"
  failures=$((failures + 1))
fi
# No display at all: a message in Russian and status 1, not Qt's abort.
for platform in xcb ""; do
  got_err=$(timeout 10 env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=$platform "$program" 2>&1 > /dev/null)
  got=$?
  if [ "$got" -ne 1 ] || ! grep -q '^lorvena: окно программы открыть негде: нет связи с графическим дисплеем' <<<"$got_err" ||
     grep -q 'qt.qpa\|Aborted\|core dumped' <<<"$got_err"; then
    echo "lorvena without a display (QT_QPA_PLATFORM=$platform): status $got (expected 1), stderr: $got_err"
    failures=$((failures + 1))
  fi
done
# The help names every option the program reads.
help=$(timeout 10 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --help 2>&1)
for option in --help --version --reset --solve --a --b --separator --row --column --expression --line --latex; do
  if ! grep -qE -- "(^| |\[)$option( |,|$)" <<<"$help"; then
    echo "lorvena --help names no $option"
    failures=$((failures + 1))
  fi
done
# Qt's own options are Qt's: with them --help still answers.
run 0 '^Использование' '^$' -platform offscreen --help
[ "$failures" -eq 0 ] && echo "the command line answers as it should"
exit $(( failures > 0 ))
