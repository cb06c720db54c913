#!/bin/sh
# Fails, naming each file, when a C++ source of the tree differs from what
# clang-format makes of it under .clang-format, or when the JavaScript of an
# EM_JS / EM_ASYNC_JS / EM_ASM block is not fenced by "// clang-format off"
# and "// clang-format on": clang-format reads it as C++ and breaks it (it
# splits "!==" in two, and the page no longer builds).
#   check-format.sh [SOURCE_DIR]    (a git work tree; default: this one)
# CLANG_FORMAT names the formatter (default: the version setup-deps.sh pins).
set -eu
root="${1:-$(dirname "$0")/..}"
formatter="${CLANG_FORMAT:-clang-format-14}"
cd "$root"
command -v "$formatter" >/dev/null 2>&1 || {
  echo "check-format: $formatter is missing (sh scripts/setup-deps.sh format)" >&2
  exit 2
}
files=$(git ls-files '*.cpp' '*.h')
[ -n "$files" ] || exit 0
status=0

# One run over every file: each difference is a warning that names its file.
# shellcheck disable=SC2086
report=$("$formatter" --dry-run $files 2>&1) || {
  # Warnings alone leave the status 0 without --Werror: this is a real error.
  echo "$report" >&2
  exit 2
}
differ=$(echo "$report" | sed -n 's/^\(.*\):[0-9]*:[0-9]*: warning: .*$/\1/p' | sort -u)
if [ -n "$differ" ]; then
  echo "These files differ from .clang-format (make format formats them):" >&2
  echo "$differ" | sed 's/^/  /' >&2
  status=1
fi

# The JavaScript blocks, each inside a fence.
# shellcheck disable=SC2086
unfenced=$(awk '
  FNR == 1 { off = 0 }
  /^[ \t]*\/\/ clang-format off/ { off = 1 }
  /^[ \t]*\/\/ clang-format on/ { off = 0 }
  /^[ \t]*EM_(JS|ASYNC_JS|ASM[A-Z_]*)[ \t]*\(/ && !off { print FILENAME ":" FNR }
' $files)
if [ -n "$unfenced" ]; then
  echo "JavaScript that clang-format would break; put it between \"// clang-format off\" and \"// clang-format on\":" >&2
  echo "$unfenced" | sed 's/^/  /' >&2
  status=1
fi
exit "$status"
