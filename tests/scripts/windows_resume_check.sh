#!/usr/bin/env bash
# scripts/windows.sh's Qt for Windows, killed outright (no trap of its own
# runs) at each of its steps: in the download, the unpacking, the configure,
# between two libraries of the build, in the install, before the mark of a
# complete Qt, before the build folder's mark goes, and before and during
# the build folder's removal. The next run, with no clean by hand, ends with
# Qt complete and nothing half made left in the cache, doing again only what
# was cut off: nothing is built twice, nothing is done again once Qt is
# marked complete, and a run after it finds Qt in the cache.
#
# Qt is stood in for by a tiny source tree that the real CMake and Ninja
# configure, build and install in moments; Debian's tools (apt-get,
# dpkg-source, the MinGW-w64 compiler) are stood in for, so nothing is
# downloaded, and the cache is a folder of the test's own.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "$*"; failures=$((failures + 1)); }

project=$scratch/project
bin=$scratch/bin
cache=$scratch/cache
mkdir -p "$project/scripts" "$project/cmake" "$bin" "$scratch/home"
cp "$root/scripts/windows.sh" "$project/scripts/"
printf '#!/bin/sh\nexit 0\n' > "$project/scripts/deps.sh"
: > "$project/cmake/mingw-w64-x86_64.cmake"

# Each step the run goes through is noted; at the one the test cuts it off
# at, the step gives its session and waits to be killed.
cat > "$bin/standin-step" <<'STUB'
#!/bin/sh
echo "$1" >> "$STANDIN/steps"
if [ "$1" = "${STANDIN_STOP:-}" ]; then
  ps -o sid= -p $$ | tr -d ' ' > "$STANDIN/stopped.part"
  mv "$STANDIN/stopped.part" "$STANDIN/stopped"
  exec sleep 60
fi
STUB
cat > "$bin/dpkg-query" <<'STUB'
#!/bin/sh
printf '6.4.2+dfsg-10'
STUB
cat > "$bin/x86_64-w64-mingw32-g++-posix" <<'STUB'
#!/bin/sh
echo 12-posix
STUB
# apt-get source writes the package into the working folder, its .dsc last.
cat > "$bin/apt-get" <<'STUB'
#!/bin/sh
for last; do :; done
case $last in
  update) exit 0 ;;
  qt6-base=6.4.2+dfsg-10)
    echo "Qt's source" > qt6-base_6.4.2+dfsg.orig.tar.xz
    standin-step download
    printf '%s\n' "Format: 3.0 (quilt)" "Source: qt6-base" "Files:" \
      " 0123456789abcdef0123456789abcdef 12 qt6-base_6.4.2+dfsg.orig.tar.xz" > qt6-base_6.4.2+dfsg-10.dsc
    exit 0 ;;
esac
echo "apt-get $*: not stood in for" >&2
exit 1
STUB
# dpkg-source -x DSC FOLDER unpacks the stand-in tree.
cat > "$bin/dpkg-source" <<'STUB'
#!/bin/sh
mkdir -p "$3/LICENSES" "$3/debian/patches"
echo "GPL-3.0-only" > "$3/LICENSES/GPL-3.0-only.txt"
echo "CVE-2023-0001.diff" > "$3/debian/patches/series"
standin-step unpack
cp "$STANDIN/CMakeLists.txt" "$3/"
STUB
# The run's own touch and rm, to be cut off around the marks: before Qt is
# marked complete, before the build folder's mark goes, before the build
# folder's removal starts or once all of it but its mark is gone.
cat > "$bin/touch" <<STUB
#!/bin/sh
for a; do case \$a in */qt-*-win64-*/.complete) standin-step mark ;; esac; done
exec $(command -v touch) "\$@"
STUB
cat > "$bin/rm" <<STUB
#!/bin/sh
for a; do
  case \$a in
    */qt-build-*/.configured) [ ! -e "\$a" ] || standin-step unmark ;;
    */qt-build-*)
      if [ -d "\$a" ] && [ "\${STANDIN_STOP:-}" = remove-half ]; then
        find "\$a" -mindepth 1 -maxdepth 1 ! -name .configured -exec $(command -v rm) -rf {} +
        standin-step remove-half
      elif [ -d "\$a" ]; then
        standin-step remove
      fi ;;
  esac
done
exec $(command -v rm) "\$@"
STUB
chmod +x "$bin"/*

# Qt: two libraries built one after the other and installed one after the
# other.
cat > "$scratch/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(qtbase LANGUAGES NONE)
execute_process(COMMAND standin-step configure COMMAND_ERROR_IS_FATAL ANY)
add_custom_command(OUTPUT Qt6Core.dll COMMAND standin-step build-core COMMAND ${CMAKE_COMMAND} -E touch Qt6Core.dll)
add_custom_command(OUTPUT Qt6Gui.dll COMMAND standin-step build-gui COMMAND ${CMAKE_COMMAND} -E touch Qt6Gui.dll
                   DEPENDS Qt6Core.dll)
add_custom_target(libraries ALL DEPENDS Qt6Core.dll Qt6Gui.dll)
install(FILES ${CMAKE_BINARY_DIR}/Qt6Core.dll DESTINATION bin)
install(CODE "execute_process(COMMAND standin-step install COMMAND_ERROR_IS_FATAL ANY)")
install(FILES ${CMAKE_BINARY_DIR}/Qt6Gui.dll DESTINATION bin)
CMAKE

windows=(env -u XDG_CACHE_HOME PATH="$bin:$PATH" LORVENA_CACHE="$cache" HOME="$scratch/home" STANDIN="$scratch"
  bash "$project/scripts/windows.sh" qt)
own_session=$(ps -o sid= -p $$ | tr -d ' ')

# A run in a session of its own, killed with everything it started once it
# reaches the step. (The subshell between keeps the shell's notice of the
# kill out of the output.)
cut_at() {  # step
  rm -f "$scratch/stopped"
  (STANDIN_STOP=$1 setsid "${windows[@]}" > "$scratch/cut.log" 2>&1; true) 2> /dev/null &
  local run=$! sid=
  for _ in $(seq 600); do
    [ -e "$scratch/stopped" ] && break
    kill -0 "$run" 2> /dev/null || break
    sleep 0.02
  done
  if [ -e "$scratch/stopped" ]; then sid=$(cat "$scratch/stopped"); else sid=$(pgrep -P "$run") || true; fi
  if [ -n "$sid" ]; then
    [ "$sid" != "$own_session" ] || { echo "the run is in the test's own session"; exit 1; }
    pkill -KILL -s "$sid" || true
    # Killed processes may stay a while as zombies, which hold nothing.
    while pgrep -s "$sid" -r R,S,D,T,t > /dev/null; do sleep 0.02; done
  fi
  wait "$run" || true
  [ -e "$scratch/stopped" ] || { fail "$1: the run never got there:"; tail -n 20 "$scratch/cut.log"; return 1; }
}

# Where the run is cut off | what the next run does.
done_after_install="mark unmark remove"
cases=(
  "download    | download unpack configure build-core build-gui install $done_after_install"
  "unpack      | unpack configure build-core build-gui install $done_after_install"
  "configure   | remove configure build-core build-gui install $done_after_install"
  "build-gui   | build-gui install $done_after_install"
  "install     | install $done_after_install"
  "mark        | install $done_after_install"
  "unmark      | unmark remove"
  "remove      | remove"
  "remove-half | remove"
)
for row in "${cases[@]}"; do
  stop=${row%%|*}
  stop=${stop// /}
  expected=${row#*| }
  rm -rf "$cache"
  : > "$scratch/steps"
  cut_at "$stop" || continue
  : > "$scratch/steps"
  if ! timeout 60 "${windows[@]}" > "$scratch/next.log" 2>&1; then
    fail "cut off at $stop, the next run fails:"
    tail -n 20 "$scratch/next.log"
    continue
  fi
  done_next=$(tr '\n' ' ' < "$scratch/steps")
  [ "${done_next% }" = "$expected" ] || fail "cut off at $stop, the next run does «${done_next% }», not «$expected»"
  prefix=$(find "$cache" -maxdepth 1 -name 'qt-6.4.2-win64-*')
  for file in .complete bin/Qt6Core.dll bin/Qt6Gui.dll LICENSES/GPL-3.0-only.txt source/BUILT-FROM.txt \
    source/qt6-base_6.4.2+dfsg-10.dsc source/qt6-base_6.4.2+dfsg.orig.tar.xz; do
    [ -e "$prefix/$file" ] || fail "cut off at $stop, then run again: the Qt has no $file"
  done
  left=$(find "$cache" "$cache/src" -maxdepth 1 \( -name 'qt-build-*' -o -name '*.partial.*' \) -printf '%P ')
  [ -z "$left" ] || fail "cut off at $stop, then run again: left in the cache: $left"
  : > "$scratch/steps"
  if ! timeout 60 "${windows[@]}" > "$scratch/last.log" 2>&1 || ! grep -q '(cached)$' "$scratch/last.log" ||
    [ -s "$scratch/steps" ]; then
    fail "cut off at $stop, the run after the next does «$(tr '\n' ' ' < "$scratch/steps")»:"
    tail -n 5 "$scratch/last.log"
  fi
done

[ "$failures" -eq 0 ] && echo "the Qt build cut off at any step resumes to a complete Qt, doing again only what was cut off"
exit $(( failures > 0 ))
