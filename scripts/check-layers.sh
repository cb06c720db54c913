#!/bin/sh
# Fails when a folder of the source tree includes a header of a layer above
# its own, or when the includes form a cycle. Every build runs it.
#   sh scripts/check-layers.sh SRC_DIR
#
# The layers, from the bottom; a file may include headers of its own layer
# and of those below it:
#   0 console/             the text console every platform shares
#   1 platform/*.h         what a platform supplies to the layers above
#   2 colorset/
#   3 screen/
#   4 interaction/
#   5 platform/vt/         the terminal renderer that platforms share
#   6 platform/<name>/     one platform; never another platform's folder
#   7 the programs: platform/<name>/main.cpp and tools/<tool>/, which reach
#     a platform only through platform/*.h
# A header and its source file (a/b.h, a/b.cpp) are one node of the include
# graph, so that a cycle through source files counts too. And
# platform/platform.h, the list of what a platform supplies, includes every
# other header directly in platform/.
set -eu
src="${1:?usage: check-layers.sh SRC_DIR}"
cd "$src"

# layer FILE: the layer number of a path below src/, or nothing for a path
# outside the layers.
layer() {
  case "$1" in
    console/*) echo 0 ;;
    platform/*/main.cpp | tools/*) echo 7 ;;
    platform/vt/*) echo 5 ;;
    platform/*/*) echo 6 ;;
    platform/*) echo 1 ;;
    colorset/*) echo 2 ;;
    screen/*) echo 3 ;;
    interaction/*) echo 4 ;;
  esac
}

# second_folder PATH: "posix" for platform/posix/x.h, "huecol" for
# tools/huecol/x.cpp.
second_folder() { echo "$1" | cut -d/ -f2; }

problems=0
edges=$(mktemp)
trap 'rm -f "$edges"' EXIT

for file in $(find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||' | sort); do
  from=$(layer "$file")
  [ -n "$from" ] || continue
  for header in $(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file"); do
    to=$(layer "$header")
    [ -n "$to" ] || continue
    echo "${file%.*} ${header%.*}" >>"$edges"
    why=""
    if [ "$to" -gt "$from" ]; then
      why="a layer above"
    elif [ "$from" -ge 6 ] && [ "$to" -ge 6 ] && [ "${file%%/*}" = platform ] &&
      [ "${header%%/*}" = platform ] && [ "$(second_folder "$file")" != "$(second_folder "$header")" ]; then
      why="another platform"
    elif [ "${file%%/*}" = tools ] && [ "$to" -ge 5 ] && [ "$to" -le 6 ]; then
      why="a platform's own folder, not its seam platform/*.h"
    elif [ "${file%%/*}" = tools ] && [ "${header%%/*}" = tools ] &&
      [ "$(second_folder "$file")" != "$(second_folder "$header")" ]; then
      why="another tool"
    fi
    if [ -n "$why" ]; then
      echo "$src/$file includes \"$header\", $why" >&2
      problems=$((problems + 1))
    fi
  done
done

# Each seam header is listed in platform/platform.h.
for seam in $(find platform -maxdepth 1 -name '*.h' ! -name platform.h 2>/dev/null | sort); do
  if ! grep -q "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"$seam\"" platform/platform.h 2>/dev/null; then
    echo "$src/$seam is not listed in platform/platform.h" >&2
    problems=$((problems + 1))
  fi
done

# tsort names the nodes of a cycle on standard error and fails.
if ! tsort "$edges" >/dev/null 2>"$edges.loop"; then
  echo "the includes form a cycle:" >&2
  sed -n 's/^tsort: //p' "$edges.loop" | grep -v 'input contains a loop' >&2 || true
  problems=$((problems + 1))
fi
rm -f "$edges.loop"

[ "$problems" -eq 0 ]
