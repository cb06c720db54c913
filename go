#!/bin/sh
# The way in on a Debian machine that has only the base system, not even make:
#   ./go run     builds the editor and starts it in this directory
#   ./go test    builds everything and runs every test
#   ./go help    lists every target, one line each
# Any make target works the same way (./go package, ./go bench), and make's
# own arguments follow it (./go test CMAKE_ARGS=-DHUE_WERROR=ON). As root the
# Debian packages are installed; otherwise the exact command is printed.
set -eu
cd "$(dirname "$0")"
# Answered here, without make: help, and a target that does not exist,
# which would otherwise first install the packages of a build.
known=$(sh scripts/targets.sh --names Makefile | tr '\n' ' ')
for word in "$@"; do
  case "$word" in
    help | -h | --help) exec sh scripts/targets.sh Makefile ;;
    -* | *=* | [!A-Za-z]*) ;;
    *)
      case " $known " in
        *" $word "*) ;;
        *)
          echo "./go: there is no target \"$word\"." >&2
          sh scripts/targets.sh Makefile >&2
          exit 2
          ;;
      esac
      ;;
  esac
done
if ! command -v make >/dev/null 2>&1; then
  target="${1:-build}"
  case "$target" in *=*) target=build ;; esac
  sh scripts/setup-deps.sh "$target"
fi
exec make "$@"
