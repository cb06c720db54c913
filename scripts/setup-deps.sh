#!/bin/sh
# Makes sure the Debian packages the build needs are present. As root it
# installs the missing ones; otherwise it prints the command to run and fails.
set -eu

packages="g++ cmake make pkg-config libncurses-dev libgtest-dev libvterm-dev"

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
