#!/bin/sh
# Makes sure the Debian packages the build needs are present. As root it
# installs the missing ones; otherwise it prints the command to run and fails.
# With the argument "windows" it also makes sure of what the Windows build
# needs: the MinGW-w64 cross compiler, GoogleTest's sources and Wine (the
# 64-bit Wine alone: the program is a 64-bit one, so Debian's i386 multiarch
# for wine32 is not needed).
set -eu

# unicode-data: the tests check glyph widths against Unicode's own table.
# ncurses-term: the terminal types the tests try (xterm-direct, xterm-16color).
packages="g++ cmake make pkg-config libncurses-dev libgtest-dev libvterm-dev unicode-data ncurses-term"
if [ "${1:-}" = windows ]; then
  packages="$packages g++-mingw-w64-x86-64 googletest wine wine64"
fi

missing=""
for p in $packages; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing missing packages:$missing"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  # shellcheck disable=SC2086
  apt-get install -y -qq --no-install-recommends $missing
else
  echo "Huecrafterium needs these Debian packages:$missing" >&2
  echo "Install them with:" >&2
  echo "  sudo apt-get install$missing" >&2
  exit 1
fi
