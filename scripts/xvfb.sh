# shellcheck shell=bash
# Sourced: start_xvfb WIDTHxHEIGHT starts a virtual X display on a number
# that Xvfb picks itself from the free ones and that only holders of its own
# cookie may use (another local user can neither watch nor type into it).
# Exports DISPLAY and XAUTHORITY (the file with the cookie, which every
# client started afterwards finds there) and waits until the server answers.
# The display is stopped, the server ended and its cookie removed, when the
# shell that started it exits, however it exits (at its end, on a failure,
# on Ctrl-C, on any kill but SIGKILL), after whatever that shell had set to
# run on exit; stop_xvfb stops it earlier. A shell that sets a cleanup of its
# own after start_xvfb adds it with on_exit: a plain `trap ... EXIT` would
# put it in place of the display's stop. When the display does not come up,
# nothing of it is left running and start_xvfb fails. Where no
# XDG_RUNTIME_DIR is set, the cookie's folder, which is the user's alone,
# serves as one (Qt would otherwise fall back to /tmp/runtime-USER, a name
# anyone can take first). The programs on the display keep their settings
# in a folder of its own (XDG_CONFIG_HOME): Лорвена started there opens as
# at its first start and leaves the user's kept matrices alone.
#
#   source scripts/xvfb.sh
#   trap 'kill "$program" 2> /dev/null || true' EXIT   # runs before the display's stop
#   start_xvfb 1280x1024

# on_exit COMMAND: COMMAND runs when this shell exits, after what was set to
# run then before. Each part runs to its end even under set -e, so that one
# failing keeps none of the others from cleaning up.
on_exit() {
  local command=$1 existing
  # A subshell still shows its parent's traps, which do not run in it, until
  # it sets one of its own; setting one (of a signal no script here traps)
  # leaves only the subshell's own in view.
  [ "$BASHPID" = "$$" ] || trap - URG
  existing=$(trap -p EXIT)
  [ -z "$existing" ] || eval "set -- $existing"
  if [ -n "$existing" ] && [ -n "$3" ]; then
    command="{ $3
} || true
{ $command
} || true"
  fi
  trap -- "$command" EXIT
}

start_xvfb() {
  local cookie number
  stop_xvfb
  on_exit stop_xvfb
  xvfb_dir=$(mktemp -d) || return 1
  cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
  # The server takes every cookie of its file, whichever display the entry
  # names; the clients look for their display's number, added below once
  # Xvfb has chosen it.
  : > "$xvfb_dir/auth"
  xauth -q -f "$xvfb_dir/auth" add :0 MIT-MAGIC-COOKIE-1 "$cookie" || { rm -rf "$xvfb_dir"; return 1; }
  # A keeper of the server: killed, it stops the server and removes the
  # cookie; it does the same when the server ends by itself. Its output
  # goes nowhere, so that it never holds a caller's pipe open.
  (
    dir=$xvfb_dir
    server=
    trap '[ -z "$server" ] || kill "$server" 2> /dev/null || true; wait; rm -rf "$dir"; exit 0' TERM HUP
    Xvfb -displayfd 3 -auth "$dir/auth" -screen 0 "${1}x24" -nolisten tcp 3> "$dir/number" &
    server=$!
    wait "$server" || true
    rm -rf "$dir"
  ) < /dev/null > /dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 200); do [ -s "$xvfb_dir/number" ] && break; sleep 0.05; done
  number=$(head -n 1 "$xvfb_dir/number" 2> /dev/null) || true
  if [ -z "$number" ]; then
    stop_xvfb
    echo "Xvfb did not start" >&2
    return 1
  fi
  xauth -q -f "$xvfb_dir/auth" add ":$number" MIT-MAGIC-COOKIE-1 "$cookie" || { stop_xvfb; return 1; }
  export DISPLAY=:$number XAUTHORITY=$xvfb_dir/auth
  [ -n "${XDG_RUNTIME_DIR:-}" ] || export XDG_RUNTIME_DIR=$xvfb_dir
  export XDG_CONFIG_HOME=$xvfb_dir/config
}

# Returns once the server has ended and its cookie is gone; the variables
# that named the display go with it. Stopping no display does nothing.
stop_xvfb() {
  [ -n "${xvfb_pid:-}" ] || return 0
  kill "$xvfb_pid" 2> /dev/null || true
  wait "$xvfb_pid" 2> /dev/null || true
  xvfb_pid=
  if [ "${XAUTHORITY:-}" = "$xvfb_dir/auth" ]; then unset DISPLAY XAUTHORITY; fi
  if [ "${XDG_RUNTIME_DIR:-}" = "$xvfb_dir" ]; then unset XDG_RUNTIME_DIR; fi
  if [ "${XDG_CONFIG_HOME:-}" = "$xvfb_dir/config" ]; then unset XDG_CONFIG_HOME; fi
  return 0
}
