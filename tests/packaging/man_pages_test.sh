#!/bin/sh
# The man pages: groff reads them without a single warning, as man pages
# and in their Windows form (-rW1, the help texts of the Windows download),
# and man(1) shows each one with its sections.
#   man_pages_test.sh MAN_DIR
set -eu
dir="$1"
status=0
for page in "$dir"/huecrafterium.1 "$dir"/huecol.1; do
  warnings=$(groff -ww -z -man "$page" 2>&1; groff -ww -z -man -rW1 "$page" 2>&1) || true
  if [ -n "$warnings" ]; then
    echo "FAIL: groff warns about $page:"
    echo "$warnings"
    status=1
  fi
  text=$(MANWIDTH=80 LC_ALL=C.UTF-8 man -l "$page" 2>&1)
  for section in NAME SYNOPSIS DESCRIPTION "EXIT STATUS" ENVIRONMENT "SEE ALSO"; do
    if ! printf '%s\n' "$text" | grep -q "^$section\$"; then
      echo "FAIL: $page has no $section section"
      status=1
    fi
  done
done
grep -q '^\.SH KEYS' "$dir/huecrafterium.1" || { echo "FAIL: no KEYS section"; status=1; }
grep -q '^\.SH FILES' "$dir/huecrafterium.1" || { echo "FAIL: no FILES section"; status=1; }
for variable in TERM COLORTERM LC_ALL; do
  grep -q "^\.B.* $variable" "$dir/huecrafterium.1" || { echo "FAIL: $variable not named"; status=1; }
done
[ "$status" -eq 0 ] && echo "man pages: no warnings"
exit "$status"
