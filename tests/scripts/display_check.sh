#!/usr/bin/env bash
# The virtual display the scripts and tests start (scripts/xvfb.sh) is only
# for those who hold its cookie: the clients started after it get in, a
# client without the cookie and another local user are refused. Killing the
# process it names stops the server and removes the cookie, and a server
# that never reports its number is stopped: nothing of it stays behind.
# Where no runtime folder is set, the cookie's private folder serves as one.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
failures=0
fail() { echo "$*"; failures=$((failures + 1)); }
xvfb_pid=
scratch=$(mktemp -d)
trap '[ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2> /dev/null || true; rm -rf "$scratch"' EXIT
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

kill "$xvfb_pid"
wait "$xvfb_pid" || true
xvfb_pid=
[ -z "${server:-}" ] || ! kill -0 "$server" 2> /dev/null || fail "the server outlives its process"
[ ! -e "$cookie_folder" ] || fail "the cookie stays behind: $cookie_folder"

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
sleep 0.5
if [ -s "$scratch/pid" ] && kill -0 "$(cat "$scratch/pid")" 2> /dev/null; then
  fail "the server that did not start is left running"
  kill "$(cat "$scratch/pid")"
fi
[ -z "$(ls -A "$scratch/tmp")" ] || fail "its cookie stays behind"

[ "$failures" -eq 0 ] && echo "the virtual display is its cookie holders' alone and leaves nothing behind"
exit $(( failures > 0 ))
