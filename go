#!/bin/sh
# The way in on a Debian machine that has only the base system, not even make:
#   ./go run     builds the editor and starts it in this directory
#   ./go test    builds everything and runs every test
# Any make target works the same way (./go package, ./go bench), and make's
# own arguments follow it (./go test CMAKE_ARGS=-DHUE_WERROR=ON). As root the
# Debian packages are installed; otherwise the exact command is printed.
set -eu
cd "$(dirname "$0")"
if ! command -v make >/dev/null 2>&1; then
  target="${1:-build}"
  case "$target" in *=*) target=build ;; esac
  sh scripts/setup-deps.sh "$target"
fi
exec make "$@"
