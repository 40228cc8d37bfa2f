#!/usr/bin/env bash
# Runs a Windows program of the build under Wine, finding Qt's and the
# MinGW runtime's DLLs and Qt's plugins; CTest's emulator for the Windows
# build. The prefix, the Qt folder and the display come from the
# environment that scripts/windows-test.sh sets up.
#
# Wine does not pass a Qt Test program's output to a pipe, so for those
# (named *Test.exe) the output goes to a file, printed afterwards.
set -uo pipefail
: "${WINEPREFIX:?}" "${LORVENA_WIN_QT:?}"
export WINEDEBUG=${WINEDEBUG:--all}
runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
WINEPATH="$(winepath -w "$LORVENA_WIN_QT/bin");$(winepath -w "$runtime");$(winepath -w /usr/x86_64-w64-mingw32/lib)"
QT_PLUGIN_PATH=$(winepath -w "$LORVENA_WIN_QT/plugins")
export WINEPATH QT_PLUGIN_PATH
program=$1
shift
case $(basename "$program") in
  *Test.exe)
    out=$(mktemp --suffix=.txt)
    errors=$(mktemp)
    wine "$program" "$@" -o "$(winepath -w "$out"),txt" 2> "$errors"
    status=$?
    cat "$out"
    # Nothing written: say what Wine said.
    [ -s "$out" ] || { echo "no test output; exit status $status"; cat "$errors"; }
    rm -f "$out" "$errors"
    exit $status
    ;;
  *) exec wine "$program" "$@" ;;
esac
