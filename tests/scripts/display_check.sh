#!/usr/bin/env bash
# The virtual display the scripts and tests start (scripts/xvfb.sh) is only
# for those who hold its cookie: the clients started after it get in, a
# client without the cookie and another local user are refused. Stopping it
# ends the server and removes the cookie, a server that never reports its
# number is stopped, and the display of a shell ends with that shell, a
# subshell's with the subshell: nothing of it stays behind. Where no runtime
# folder is set, the cookie's private folder serves as one. Then
# scripts/monkey.sh on a stand-in for its program, on the virtual display
# and offscreen: it ends with the program's status, and whether the program
# ends or the script is interrupted or killed, no program, no server and no
# cookie is left.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
failures=0
fail() { echo "$*"; failures=$((failures + 1)); }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# shellcheck source=scripts/xvfb.sh
source "$here/../../scripts/xvfb.sh"

unset XDG_RUNTIME_DIR
start_xvfb 640x480
cookie_folder=$(dirname "$XAUTHORITY")
[ "${XDG_RUNTIME_DIR:-}" = "$cookie_folder" ] || fail "no private runtime folder where none was set"
server=$(pgrep -f -- "-auth $XAUTHORITY") || fail "no server started with its cookie"
xdpyinfo > /dev/null 2>&1 || fail "a client with the cookie is refused"
XAUTHORITY=/dev/null xdpyinfo > /dev/null 2>&1 && fail "a client without the cookie gets in"
if [ "$(id -u)" -eq 0 ]; then
  setpriv --reuid=nobody --regid=nogroup --clear-groups env -u XAUTHORITY HOME=/nonexistent \
    xdpyinfo > /dev/null 2>&1 && fail "the user nobody gets in"
fi
[ "$(stat -c '%a %u' "$cookie_folder")" = "700 $(id -u)" ] || fail "the cookie's folder is open to others"

stop_xvfb
[ -z "${server:-}" ] || ! kill -0 "$server" 2> /dev/null || fail "the server outlives its stop"
[ ! -e "$cookie_folder" ] || fail "the cookie stays behind: $cookie_folder"
[ -z "${DISPLAY:-}${XAUTHORITY:-}${XDG_RUNTIME_DIR:-}" ] || fail "the stopped display is still named"

# An Xvfb that starts but never reports a display number.
mkdir "$scratch/bin" "$scratch/tmp"
cat > "$scratch/bin/Xvfb" <<FAKE
#!/bin/sh
echo \$\$ > "$scratch/pid"
exec sleep 60
FAKE
chmod +x "$scratch/bin/Xvfb"
if (PATH=$scratch/bin:$PATH TMPDIR=$scratch/tmp; start_xvfb 640x480) 2> "$scratch/err"; then
  fail "a display that never came up is reported as started"
fi
grep -qx "Xvfb did not start" "$scratch/err" || fail "no message for the server that did not start"
if [ -s "$scratch/pid" ] && kill -0 "$(cat "$scratch/pid")" 2> /dev/null; then
  fail "the server that did not start is left running"
  kill "$(cat "$scratch/pid")"
fi
[ -z "$(ls -A "$scratch/tmp")" ] || fail "its cookie stays behind"

# A subshell's display ends with the subshell, which runs none of the
# cleanup its parent set (here the removal of the scratch folder).
(
  start_xvfb 640x480
  printf '%s\n' "$XAUTHORITY" "$(pgrep -f -- "-auth $XAUTHORITY")" > "$scratch/subshell"
)
if [ ! -s "$scratch/subshell" ]; then
  fail "the subshell ran its parent's cleanup"
  mkdir -p "$scratch/tmp"
else
  { read -r auth; read -r server; } < "$scratch/subshell"
  [ ! -e "$(dirname "$auth")" ] || fail "the subshell's cookie outlives it"
  ! kill -0 "$server" 2> /dev/null || fail "the subshell's server outlives it"
fi

# monkey.sh beside a stand-in for the program, which notes what it was
# given and then ends as told or waits to be ended.
project=$scratch/project
mkdir -p "$project/scripts" "$project/build/test/tests/gui"
cp "$here/../../scripts/monkey.sh" "$here/../../scripts/xvfb.sh" "$project/scripts/"
record=$scratch/record
cat > "$project/build/test/tests/gui/Monkey" <<STANDIN
#!/bin/sh
server= keeper= answers=no
if [ -n "\${XAUTHORITY:-}" ]; then
  xdpyinfo > /dev/null 2>&1 && answers=yes
  server=\$(pgrep -f -- "-auth \$XAUTHORITY")
  keeper=\$(ps -o ppid= -p "\$server" | tr -d ' ')
fi
printf '%s\n' "\$\$" "\${XAUTHORITY:-}" "\$server" "\$keeper" "\$answers" > "$record.part"
mv "$record.part" "$record"
[ "\$STANDIN_END" = wait ] && exec sleep 60
exit "\$STANDIN_END"
STANDIN
chmod +x "$project/build/test/tests/gui/Monkey"

# platform | how the program ends | what is sent to the script once the
# program runs (INT to its process group, as a terminal's Ctrl-C; TERM to
# the script alone, as timeout or kill) | the script's status
cases=(
  "xcb 0 - 0"
  "xcb 3 - 3"
  "xcb wait TERM 143"
  "xcb wait INT 130"
  "offscreen wait TERM 143"
)
for row in "${cases[@]}"; do
  read -r platform end signal expected <<< "$row"
  rm -f "$record"
  # A session of its own, with Ctrl-C's default action (a background job
  # would ignore it).
  PLATFORM=$platform STANDIN_END=$end TMPDIR=$scratch/tmp setsid env --default-signal=INT \
    bash "$project/scripts/monkey.sh" 1 > "$scratch/monkey.log" 2>&1 &
  run=$!
  if [ "$signal" != - ]; then
    for _ in $(seq 200); do [ -s "$record" ] && break; sleep 0.05; done
    [ "$(ps -o pgid= -p "$run" | tr -d ' ')" = "$run" ] || fail "$row: monkey.sh is not in a process group of its own"
    if [ "$signal" = INT ]; then kill -INT -- -"$run"; else kill -TERM "$run"; fi
  fi
  status=0
  wait "$run" || status=$?
  [ "$status" -eq "$expected" ] || { fail "$row: monkey.sh ended with $status, not $expected"; cat "$scratch/monkey.log"; }
  [ -s "$record" ] || { fail "$row: the program did not run"; continue; }
  { read -r program; read -r auth; read -r server; read -r keeper; read -r answers; } < "$record"
  if [ "$platform" = xcb ]; then
    [ "$answers $((${#server} > 0)) $((${#keeper} > 0))" = "yes 1 1" ] || fail "$row: the program had no display"
  fi
  # What outlives it is ended here, the keeper before its server, so that
  # one failure leaves nothing running either.
  for pid in "$program" "$keeper" "$server"; do
    if [ -n "$pid" ] && kill -0 "$pid" 2> /dev/null; then
      fail "$row: process $pid outlives monkey.sh: $(ps -o args= -p "$pid")"
      kill "$pid" 2> /dev/null || true
    fi
  done
  [ -z "$auth" ] || [ ! -e "$(dirname "$auth")" ] || fail "$row: the cookie stays behind: $auth"
  [ -z "$(ls -A "$scratch/tmp")" ] || fail "$row: left in the temporary folder: $(ls -A "$scratch/tmp")"
done

[ "$failures" -eq 0 ] && echo "the virtual display is its cookie holders' alone and leaves nothing behind, monkey.sh's too"
exit $(( failures > 0 ))
