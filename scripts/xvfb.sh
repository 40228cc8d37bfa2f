# Sourced: start_xvfb WIDTHxHEIGHT starts a virtual X display on a number
# that Xvfb picks itself from the free ones, exports DISPLAY, waits until
# the server answers, and leaves its process id in xvfb_pid.
start_xvfb() {
  local number
  number=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3> "$number" > /dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 200); do [ -s "$number" ] && break; sleep 0.05; done
  export DISPLAY=:$(head -n 1 "$number")
  rm -f "$number"
  [ "$DISPLAY" != ":" ] || { echo "Xvfb did not start" >&2; return 1; }
}
