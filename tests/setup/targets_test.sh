#!/bin/sh
# `./go help` (also -h and --help) and `make help` list every target of the
# Makefile with a line that says what it does; a target that does not exist
# is refused with status 2 and the same list, and nothing is built.
#   targets_test.sh SOURCE_DIR WORK_DIR
set -eu
source="$1"
work="$2"
rm -rf "$work"
mkdir -p "$work"
cd "$source"

fail() {
  echo "FAIL: $*"
  exit 1
}

# Every rule of the Makefile, and every name it declares phony.
{
  sed -n 's/^\([a-z][A-Za-z0-9_-]*\):\([^=].*\)\{0,1\}$/\1/p' Makefile
  sed -n 's/^\.PHONY:\(.*\)$/\1/p' Makefile | tr ' ' '\n'
} | grep . | sort -u > "$work/targets"
[ "$(wc -l < "$work/targets")" -ge 10 ] || fail "found only $(cat "$work/targets")"

# $1: a file holding a listing; each target on one line of its own, with words.
check_listing() {
  while read -r target; do
    grep -Eq "^  $target +[^ ].*[a-z]" "$1" || fail "$2 does not describe $target: $(cat "$1")"
  done < "$work/targets"
}

for ask in help -h --help; do
  status=0
  sh ./go "$ask" > "$work/out" 2> "$work/err" || status=$?
  [ "$status" -eq 0 ] || fail "./go $ask exits $status"
  [ ! -s "$work/err" ] || fail "./go $ask writes to standard error: $(cat "$work/err")"
  check_listing "$work/out" "./go $ask"
done
cp "$work/out" "$work/go-help"

make --no-print-directory help > "$work/out" 2>&1 || fail "make help fails: $(cat "$work/out")"
cmp -s "$work/out" "$work/go-help" || fail "make help and ./go help differ"

for way in "sh ./go" "make --no-print-directory"; do
  status=0
  $way nonsense > "$work/out" 2> "$work/err" || status=$?
  [ "$status" -eq 2 ] || fail "$way nonsense exits $status, not 2"
  [ ! -s "$work/out" ] || fail "$way nonsense writes to standard output: $(cat "$work/out")"
  grep -q 'no target "nonsense"' "$work/err" || fail "$way nonsense does not say so: $(cat "$work/err")"
  check_listing "$work/err" "$way nonsense"
done
echo "targets: $(tr '\n' ' ' < "$work/targets")"
