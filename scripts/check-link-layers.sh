#!/bin/sh
# Fails when a library needs a symbol that only a library above it defines:
# each library must link with exactly the libraries below it that it lists,
# as a Unix linker taking them in order would.
#   sh scripts/check-link-layers.sh NM LIBRARY...
# The libraries come from the bottom up (hue_console first).
set -eu
nm="${1:?usage: check-link-layers.sh NM LIBRARY...}"
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The symbols each library defines and needs, one a line, sorted.
i=0
for library in "$@"; do
  i=$((i + 1))
  "$nm" -g --defined-only "$library" | awk 'NF >= 3 { print $3 }' | sort -u >"$work/$i.defined"
  "$nm" -u "$library" | awk 'NF >= 2 && $1 == "U" { print $2 } NF == 1 && $1 !~ /:$/ { print $1 }' |
    sort -u >"$work/$i.needed"
done

problems=0
count=$i
i=0
for library in "$@"; do
  i=$((i + 1))
  : >"$work/below"
  : >"$work/above"
  j=0
  while [ "$j" -lt "$count" ]; do
    j=$((j + 1))
    if [ "$j" -le "$i" ]; then
      cat "$work/$j.defined" >>"$work/below"
    else
      cat "$work/$j.defined" >>"$work/above"
    fi
  done
  sort -u -o "$work/below" "$work/below"
  sort -u -o "$work/above" "$work/above"
  # Needed, defined above, and not defined at or below.
  comm -12 "$work/$i.needed" "$work/above" | comm -23 - "$work/below" >"$work/upward"
  if [ -s "$work/upward" ]; then
    echo "$library needs symbols that only a library above it defines:" >&2
    sed 's/^/  /' "$work/upward" >&2
    problems=$((problems + 1))
  fi
done
[ "$problems" -eq 0 ]
