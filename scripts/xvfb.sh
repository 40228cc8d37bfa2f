# shellcheck shell=bash
# Sourced: start_xvfb WIDTHxHEIGHT starts a virtual X display on a number
# that Xvfb picks itself from the free ones and that only holders of its own
# cookie may use (another local user can neither watch nor type into it).
# Exports DISPLAY and XAUTHORITY (the file with the cookie, which every
# client started afterwards finds there), waits until the server answers,
# and leaves in xvfb_pid the process to kill to stop it: that ends the
# server and removes the cookie. When the display does not come up, nothing
# of it is left running and start_xvfb fails. Where no XDG_RUNTIME_DIR is
# set, the cookie's folder, which is the user's alone, serves as one (Qt
# would otherwise fall back to /tmp/runtime-USER, a name anyone can take
# first).
start_xvfb() {
  local dir cookie number
  dir=$(mktemp -d) || return 1
  cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
  # The server takes every cookie of its file, whichever display the entry
  # names; the clients look for their display's number, added below once
  # Xvfb has chosen it.
  : > "$dir/auth"
  xauth -q -f "$dir/auth" add :0 MIT-MAGIC-COOKIE-1 "$cookie" || { rm -rf "$dir"; return 1; }
  # A keeper of the server: killed, it stops the server and removes the
  # cookie; it does the same when the server ends by itself. Its output
  # goes nowhere, so that it never holds a caller's pipe open.
  (
    server=
    trap '[ -z "$server" ] || kill "$server" 2> /dev/null || true; wait; rm -rf "$dir"; exit 0' TERM HUP
    Xvfb -displayfd 3 -auth "$dir/auth" -screen 0 "${1}x24" -nolisten tcp 3> "$dir/number" &
    server=$!
    wait "$server" || true
    rm -rf "$dir"
  ) < /dev/null > /dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 200); do [ -s "$dir/number" ] && break; sleep 0.05; done
  number=$(head -n 1 "$dir/number" 2> /dev/null) || true
  if [ -z "$number" ]; then
    kill "$xvfb_pid" 2> /dev/null || true
    wait "$xvfb_pid" 2> /dev/null || true
    echo "Xvfb did not start" >&2
    return 1
  fi
  xauth -q -f "$dir/auth" add ":$number" MIT-MAGIC-COOKIE-1 "$cookie" || {
    kill "$xvfb_pid" 2> /dev/null || true
    return 1
  }
  export DISPLAY=:$number XAUTHORITY=$dir/auth
  [ -n "${XDG_RUNTIME_DIR:-}" ] || export XDG_RUNTIME_DIR=$dir
}
