#!/bin/sh
# The Windows download: exactly the two programs, the README for Windows,
# the copyright file and the two help texts in one folder; every text file
# with Windows line ends, UTF-8 with a byte-order mark or plain ASCII, and
# nothing but text (no escape sequences, no overstriking); the README and
# the help texts in Windows words (none of Linux's commands, paths or
# terminal settings), linking no file that the folder lacks, with every
# passage that README.md or docs/ marks as shared; the programs as built, importing
# KERNEL32 and the C runtime alone (no MinGW DLL to carry along).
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
mark=$(printf '\357\273\277')
for text in README.txt COPYRIGHT.txt huecrafterium.txt huecol.txt; do
  awk '!/\r$/ { bare = 1 } END { exit bare }' "$top/$text" || fail "$text has a line without CR LF"
  if grep -q "$(printf '[\033\010]')" "$top/$text"; then fail "$text has escapes or backspaces"; fi
  if [ "$(head -c 3 "$top/$text")" != "$mark" ] &&
    LC_ALL=C grep -q "$(printf '[\200-\377]')" "$top/$text"; then
    fail "$text is neither plain ASCII nor UTF-8 with a byte-order mark"
  fi
done
with_crlf "$source/packaging/copyright" | cmp -s - "$top/COPYRIGHT.txt" ||
  fail "COPYRIGHT.txt is not the copyright file"
for page in huecrafterium huecol; do
  for section in NAME SYNOPSIS DESCRIPTION "EXIT STATUS"; do
    grep -q -E "^($mark)?$section$(printf '\r')\$" "$top/$page.txt" ||
      fail "$page.txt has no $section section"
  done
done

# What only Linux has: its package tools and build script, man(1), the
# terminal's type and database, signals, home-folder and system paths.
for text in README.txt huecrafterium.txt huecol.txt; do
  for word in 'apt-get' 'sudo' '\./go' '(^|[^[:alnum:]])man ' '(^|[^[:alnum:]_])TERM([^[:alnum:]_]|$)' \
    '~/' 'terminfo' 'SIG[A-Z]+' '128 \+' '/dev/' '/usr/' '\(1\)'; do
    found=$(grep -n -E "$word" "$top/$text" || true)
    [ -z "$found" ] || fail "$text has Linux's \"$word\":
$found"
  done
  # Links and pictures: to the web, or to a file beside it.
  for target in $(grep -o -E '\]\([^)]*\)' "$top/$text" | sed 's/^](//; s/)$//'); do
    case "$target" in
      http://* | https://* | '#'*) ;;
      *) [ -e "$top/$target" ] || fail "$text links $target, which the zip does not hold" ;;
    esac
  done
done

# The README is the Windows one, with the shared passages of README.md and
# docs/: none of its marks is left, and the start of every passage that
# README.md or a page of docs/ marks as shared stands in it.
tr -d '\r' < "$top/README.txt" | sed "1s/^$mark//" > "$work/readme.txt"
grep -q '^# Huecrafterium for Windows$' "$work/readme.txt" || fail "README.txt is not the README for Windows"
if grep -q '<!--' "$work/readme.txt"; then fail "README.txt has a mark left"; fi
awk '
  waiting && NF { print; waiting = 0 }
  match($0, /<!-- shared: [a-z0-9-]+ -->/) {
    rest = substr($0, RSTART + RLENGTH)
    sub(/<!--.*/, "", rest)
    if (rest != "") print rest; else waiting = 1
  }' "$source/README.md" "$source"/docs/*.md > "$work/passages.txt"
[ -s "$work/passages.txt" ] || fail "README.md and docs/*.md mark no passage as shared"
while IFS= read -r start; do
  grep -q -F -- "$start" "$work/readme.txt" || fail "README.txt lacks the shared passage that begins \"$start\""
done < "$work/passages.txt"

for program in huecrafterium huecol; do
  cmp -s "$build/$program.exe" "$top/$program.exe" || fail "$program.exe is not the one built"
  imports=$("$objdump" -p "$top/$program.exe" | sed -n 's/^[[:space:]]*DLL Name: //p' |
    tr 'A-Z' 'a-z' | sort | tr '\n' ' ')
  [ "$imports" = "kernel32.dll msvcrt.dll " ] || fail "$program.exe imports $imports"
done
[ "$status" -eq 0 ] && echo "windows zip: as it should be"
exit "$status"
