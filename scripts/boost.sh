#!/usr/bin/env bash
# Prints the folder that holds the Boost headers the builds use: Boost 1.81
# from Debian 12's package libboost1.81-dev, unpacked (never installed) into
# the cache (~/.cache/lorvena) the first time and taken from there after.
#   bash scripts/boost.sh     # prints e.g. ~/.cache/lorvena/boost-1.81.0-5+deb12u1/usr/include
#
# Why not the system's libboost-dev (1.74): 1.81's integers find a gcd by
# Lehmer's method, which makes the exact operations about three times as
# fast, and the two Boost packages of Debian 12 cannot be installed side by
# side. Unpacked into the cache, 1.81 changes nothing on the system.
#
# apt works here on a list of its own under the cache, so the system's
# sources stay as they are and no root is needed; apt checks what it
# downloads against the archive's signed index. Everything but the folder's
# name goes to standard error.
set -euo pipefail
cache=${LORVENA_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/lorvena}
package=libboost1.81-dev
mkdir -p "$cache"

# A folder unpacked before, the newest revision of 1.81 there: no network.
found=$(find "$cache" -maxdepth 1 -name 'boost-1.81.*' -type d -print 2> /dev/null | sort -V | tail -n 1)
if [ -n "$found" ] && [ -f "$found/usr/include/boost/multiprecision/cpp_int.hpp" ]; then
  echo "$found/usr/include"
  exit 0
fi

apt=$cache/apt-boost
mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/sources"
for stanza in "http://deb.debian.org/debian|bookworm bookworm-updates" \
  "http://deb.debian.org/debian-security|bookworm-security"; do
  printf '%s\n' "Types: deb" "URIs: ${stanza%%|*}" "Suites: ${stanza#*|}" "Components: main" \
    "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" ""
done > "$apt/sources/debian.sources"
options=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt/sources"
  -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o "APT::Sandbox::User=$(id -un)")
echo "Downloading Debian's $package (Boost's headers, into $cache)" >&2
apt-get "${options[@]}" update -qq >&2
part=$(mktemp -d "$cache/boost.partial.XXXXXX")
trap 'rm -rf "$part"' EXIT
(cd "$part" && apt-get "${options[@]}" download -qq "$package") >&2
debs=("$part"/"$package"_*.deb)
[ -f "${debs[0]}" ] || { echo "apt-get download gave no $package" >&2; exit 1; }
version=$(dpkg-deb -f "${debs[0]}" Version)
dpkg-deb -x "${debs[0]}" "$part/tree"
[ -f "$part/tree/usr/include/boost/multiprecision/cpp_int.hpp" ] || {
  echo "$package holds no Boost.Multiprecision" >&2
  exit 1
}
target=$cache/boost-$version
# Another run may have unpacked the same at the same time: either is whole.
mv -T "$part/tree" "$target" 2> /dev/null || [ -f "$target/usr/include/boost/multiprecision/cpp_int.hpp" ]
echo "$target/usr/include"
