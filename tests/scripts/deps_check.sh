#!/usr/bin/env bash
# scripts/deps.sh against a stand-in dpkg, apt-get and sudo: it asks apt-get
# only for what is not installed (a held package is installed), asks it to
# remove nothing, to ask nothing even through sudo (which clears the
# environment), and to wait for the lock; with everything installed it
# calls apt-get not at all.
set -euo pipefail
deps=$(cd "$(dirname "$0")/../../scripts" && pwd)/deps.sh
stubs=$(mktemp -d)
trap 'rm -rf "$stubs"' EXIT
failures=0
fail() { echo "$*"; failures=$((failures + 1)); }

# The statuses dpkg-query gives; a package not named is unknown to dpkg.
cat > "$stubs/dpkg-query" <<'STUB'
#!/bin/sh
for pkg; do :; done
case $pkg in
  plain) printf 'install ok installed' ;;
  held) printf 'hold ok installed' ;;
  removed) printf 'deinstall ok config-files' ;;
  broken) printf 'install ok half-configured' ;;
  held-broken) printf 'hold ok half-installed' ;;
  *) echo "dpkg-query: no packages found matching $pkg" >&2; exit 1 ;;
esac
STUB
cat > "$stubs/apt-get" <<'STUB'
#!/bin/sh
echo "apt-get frontend=${DEBIAN_FRONTEND:-} $*" >> "$STUBS/calls"
STUB
# sudo resets the environment to a few variables.
cat > "$stubs/sudo" <<'STUB'
#!/bin/sh
echo "sudo" >> "$STUBS/calls"
exec env -i PATH="$PATH" STUBS="$STUBS" "$@"
STUB
cat > "$stubs/id" <<'STUB'
#!/bin/sh
echo "${FAKE_UID:-0}"
STUB
chmod +x "$stubs"/*

run() {  # uid packages... ; leaves the calls in $calls
  local uid=$1
  shift
  rm -f "$stubs/calls"
  PATH=$stubs:$PATH STUBS=$stubs FAKE_UID=$uid DEBIAN_FRONTEND='' bash "$deps" "$@" > /dev/null
  calls=$(cat "$stubs/calls" 2> /dev/null || true)
}

run 0 plain held
[ -z "$calls" ] || fail "installed and held packages asked for again: $calls"

for uid in 0 1000; do
  run "$uid" plain held removed unknown broken held-broken
  install=$(grep " install " <<< "$calls" || true)
  [ -n "$install" ] || { fail "uid $uid: apt-get install not called"; continue; }
  for want in "frontend=noninteractive " " --no-remove " "-o DPkg::Lock::Timeout=600 " \
              " removed unknown broken held-broken"; do
    grep -qF -- "$want" <<< "$install" || fail "uid $uid: apt-get install without «$want»: $install"
  done
  grep -qE " (plain|held)( |$)" <<< "$install" && fail "uid $uid: installed packages asked for: $install"
  update=$(grep " update" <<< "$calls" || true)
  grep -qF -- "-o DPkg::Lock::Timeout=600" <<< "$update" || fail "uid $uid: apt-get update does not wait for the lock"
  if [ "$uid" -eq 0 ]; then
    grep -qx sudo <<< "$calls" && fail "root goes through sudo"
  else
    grep -qx sudo <<< "$calls" || fail "a user's install does not go through sudo"
  fi
done

[ "$failures" -eq 0 ] && echo "deps.sh installs only what is missing, removes nothing, asks nothing"
exit $(( failures > 0 ))
