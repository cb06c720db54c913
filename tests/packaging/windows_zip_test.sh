#!/bin/sh
# The Windows download: exactly the two programs, README, the copyright file
# and the man pages' text in one folder; every text file with Windows line
# ends and nothing but text (no escape sequences, no overstriking); the
# programs as built, importing KERNEL32 and the C runtime alone (no MinGW
# DLL to carry along).
#   windows_zip_test.sh ZIP OBJDUMP SOURCE_DIR BUILD_DIR WORK_DIR
set -eu
zip="$1" objdump="$2" source="$3" build="$4" work="$5"
status=0
fail() { echo "FAIL: $*"; status=1; }

folder=$(basename "$zip" .zip)
listing=$(cmake -E tar tf "$zip" | sort)
expected=$(printf '%s\n' "$folder/" "$folder/COPYRIGHT.txt" "$folder/README.txt" \
  "$folder/huecol.exe" "$folder/huecol.txt" "$folder/huecrafterium.exe" \
  "$folder/huecrafterium.txt" | sort)
[ "$listing" = "$expected" ] || fail "the zip holds
$listing
instead of
$expected"

rm -rf "$work" && mkdir -p "$work"
(cd "$work" && cmake -E tar xf "$zip")
top="$work/$folder"

# Windows line ends on every line; `source` with them, byte for byte.
with_crlf() { awk '{ sub(/\r$/, ""); printf "%s\r\n", $0 }' "$1"; }
for text in README.txt COPYRIGHT.txt huecrafterium.txt huecol.txt; do
  awk '!/\r$/ { bare = 1 } END { exit bare }' "$top/$text" || fail "$text has a line without CR LF"
  if grep -q "$(printf '[\033\010]')" "$top/$text"; then fail "$text has escapes or backspaces"; fi
done
with_crlf "$source/README.md" | cmp -s - "$top/README.txt" || fail "README.txt is not README.md"
with_crlf "$source/packaging/copyright" | cmp -s - "$top/COPYRIGHT.txt" ||
  fail "COPYRIGHT.txt is not the copyright file"
for page in huecrafterium huecol; do
  for section in NAME SYNOPSIS DESCRIPTION "EXIT STATUS"; do
    grep -q "^$section$(printf '\r')\$" "$top/$page.txt" || fail "$page.txt has no $section section"
  done
done

for program in huecrafterium huecol; do
  cmp -s "$build/$program.exe" "$top/$program.exe" || fail "$program.exe is not the one built"
  imports=$("$objdump" -p "$top/$program.exe" | sed -n 's/^[[:space:]]*DLL Name: //p' |
    tr 'A-Z' 'a-z' | sort | tr '\n' ' ')
  [ "$imports" = "kernel32.dll msvcrt.dll " ] || fail "$program.exe imports $imports"
done
[ "$status" -eq 0 ] && echo "windows zip: as it should be"
exit "$status"
