#!/bin/sh
# Lists the make targets, one line each, from the "## what it does" comment
# on each target's own line in the Makefile: a new target with such a
# comment is listed with no other change.
#   targets.sh [--names] [MAKEFILE]    (--names: the bare names only)
set -eu
names_only=false
if [ "${1:-}" = --names ]; then
  names_only=true
  shift
fi
makefile="${1:-$(dirname "$0")/../Makefile}"
described() { sed -n 's/^\([A-Za-z0-9_-]*\):[^=].*## \(.*\)$/\1 \2/p' "$makefile"; }
if $names_only; then
  described | while read -r name text; do echo "$name"; done
  exit 0
fi
echo "Usage: ./go TARGET [VARIABLE=VALUE...]   (or: make TARGET ...)"
echo "Targets:"
described | while read -r name text; do printf '  %-15s %s\n' "$name" "$text"; done
echo "Variables: JOBS=N (parallel jobs), CMAKE_ARGS='-D...' (more CMake options),"
echo "  BENCH_ARGS=--quick (for bench), FUZZ_SECONDS=N (for fuzz)."
