#!/bin/sh
# Fails when a folder of the source tree includes a header of a layer above
# its own, or when the includes form a cycle. Every build runs it.
#   sh scripts/check-layers.sh SRC_DIR
#
# The layers, from the bottom; a file may include headers of its own layer
# and of those below it:
#   0 console/             the text console every platform shares
#   1 os/*.h               what the system supplies to the layers above
#   2 os/<name>/           one system's side of that seam
#   3 colorset/
#   4 screen/
#   5 interaction/
#   6 platform/vt/         the terminal renderer that platforms share
#   7 platform/<name>/     one platform's back end
#   8 the programs: platform/<name>/main.cpp and tools/<tool>/, which reach
#     the system only through os/*.h
# A file of os/<name>/ or platform/<name>/ never includes one of another
# system's folder (os/<other>/, platform/<other>/); nothing else includes
# either. A header and its source file (a/b.h, a/b.cpp) are one node of the
# include graph, so that a cycle through source files counts too. And
# os/os.h, the list of what the system supplies, includes every other header
# directly in os/.
#
# One awk reads every file; tsort finds the cycles.
set -eu
src="${1:?usage: check-layers.sh SRC_DIR}"
cd "$src"

edges=$(mktemp)
trap 'rm -f "$edges" "$edges.loop"' EXIT

problems=0
files=$(find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||' | sort)
# An empty tree still has no problems; awk reads standard input without files.
if [ -n "$files" ]; then
  # shellcheck disable=SC2086 # one argument per file name
  awk -v src="$src" -v edges="$edges" '
    # The layer number of a path below src/, or -1 for one outside the layers.
    function layer(path) {
      if (path ~ /^console\//) return 0
      if (path ~ /^os\/[^\/]+$/) return 1
      if (path ~ /^os\//) return 2
      if (path ~ /^colorset\//) return 3
      if (path ~ /^screen\//) return 4
      if (path ~ /^interaction\//) return 5
      if (path ~ /^platform\/[^\/]+\/main\.cpp$/ || path ~ /^tools\//) return 8
      if (path ~ /^platform\/vt\//) return 6
      if (path ~ /^platform\/[^\/]+\//) return 7
      return -1
    }
    # "posix" for os/posix/x.cpp and platform/posix/x.h (vt is no system);
    # empty for any other path.
    function system_of(path,    parts) {
      if (path !~ /^(os|platform)\/[^\/]+\//) return ""
      split(path, parts, "/")
      return parts[2] == "vt" ? "" : parts[2]
    }
    function second_folder(path,    parts) {
      split(path, parts, "/")
      return parts[2]
    }
    function node(path) { sub(/\.[^.\/]*$/, "", path); return path }
    function refuse(file, header, why) {
      printf "%s/%s includes \"%s\", %s\n", src, file, header, why > "/dev/stderr"
      problems++
    }
    BEGIN { problems = 0 }
    FNR == 1 {
      from = layer(FILENAME)
      if (FILENAME ~ /^os\/[^\/]+\.h$/ && FILENAME != "os/os.h") seams[FILENAME] = 1
    }
    /^[[:space:]]*#[[:space:]]*include[[:space:]]*"/ {
      if (from < 0) next
      header = $0
      sub(/^[^"]*"/, "", header)
      sub(/".*/, "", header)
      if (FILENAME == "os/os.h") listed[header] = 1
      to = layer(header)
      if (to < 0) next
      print node(FILENAME), node(header) > edges
      mine = system_of(FILENAME)
      theirs = system_of(header)
      if (to > from)
        refuse(FILENAME, header, "a layer above")
      else if (theirs != "" && mine != "" && theirs != mine)
        refuse(FILENAME, header, "another platform")
      else if (FILENAME ~ /^tools\// && (theirs != "" || header ~ /^platform\//))
        refuse(FILENAME, header, "a platform'"'"'s own folder, not its seam os/*.h")
      else if (theirs != "" && mine == "")
        refuse(FILENAME, header, "a platform'"'"'s own folder")
      else if (FILENAME ~ /^tools\// && header ~ /^tools\// &&
               second_folder(FILENAME) != second_folder(header))
        refuse(FILENAME, header, "another tool")
    }
    END {
      # Each seam header is listed in os/os.h.
      for (seam in seams)
        if (!(seam in listed)) {
          printf "%s/%s is not listed in os/os.h\n", src, seam > "/dev/stderr"
          problems++
        }
      close(edges)
      exit problems > 0
    }
  ' $files || problems=1
fi

# tsort names the nodes of a cycle on standard error and fails.
if ! tsort "$edges" >/dev/null 2>"$edges.loop"; then
  echo "the includes form a cycle:" >&2
  sed -n 's/^tsort: //p' "$edges.loop" | grep -v 'input contains a loop' >&2 || true
  problems=1
fi

[ "$problems" -eq 0 ]
