#!/bin/sh
# scripts/check-layers.sh on small trees: it passes a tree whose folders
# include only downwards, and names the file and the header of each upward
# include, include of another platform's folder, of a platform's own folder
# from outside it, of another tool, each cycle, and each seam header that
# os/os.h does not list.
#   sh check_layers_test.sh CHECKER WORK_DIR
set -eu
checker="$1"
work="$2"
failures=0

# tree NAME FILE:HEADER...: a tree below $work/NAME in which each FILE
# includes each HEADER given for it.
tree() {
  root="$work/$1"
  rm -rf "$root"
  shift
  for pair in "$@"; do
    file="$root/${pair%%:*}"
    mkdir -p "$(dirname "$file")"
    echo "#include \"${pair#*:}\"" >>"$file"
  done
}

expect_pass() {
  if ! sh "$checker" "$work/$1" 2>"$work/$1.out"; then
    echo "FAIL: $1 was refused:" && cat "$work/$1.out"
    failures=$((failures + 1))
  fi
}

expect_refusal() {
  name="$1"
  words="$2"
  if sh "$checker" "$work/$name" 2>"$work/$name.out"; then
    echo "FAIL: $name passed"
    failures=$((failures + 1))
  elif ! grep -q "$words" "$work/$name.out"; then
    echo "FAIL: $name: no \"$words\" in:" && cat "$work/$name.out"
    failures=$((failures + 1))
  fi
}

tree downwards colorset/set.cpp:console/conio.h colorset/file.h:os/files.h \
  screen/frame.cpp:colorset/set.h interaction/loop.cpp:screen/frame.h \
  platform/posix/backend.cpp:platform/vt/writer.h platform/posix/backend.cpp:console/backend.h \
  platform/posix/backend.cpp:os/posix/write_all.h platform/posix/backend.cpp:os/color_depth.h \
  platform/posix/main.cpp:interaction/startup.h tools/huecol/show.cpp:os/tool_files.h \
  os/os.h:console/backend.h os/os.h:os/files.h os/os.h:os/tool_files.h \
  os/files.h:console/utf8.h os/tool_files.h:os/files.h \
  os/posix/files.cpp:os/files.h os/posix/files.cpp:os/posix/write_all.h
expect_pass downwards

tree up colorset/file.cpp:screen/value_cells.h
expect_refusal up 'colorset/file.cpp includes "screen/value_cells.h", a layer above'
tree seam_up os/files.h:colorset/color_file.h
expect_refusal seam_up 'os/files.h includes "colorset/color_file.h", a layer above'
tree os_up os/posix/files.cpp:platform/posix/terminal_backend.h
expect_refusal os_up 'os/posix/files.cpp includes "platform/posix/terminal_backend.h", a layer above'
tree console_up console/screen.cpp:os/posix/write_all.h
expect_refusal console_up 'a layer above'
tree sibling platform/posix/backend.cpp:platform/windows/wide_text.h
expect_refusal sibling 'another platform'
tree os_sibling platform/posix/backend.cpp:os/windows/wide_text.h
expect_refusal os_sibling 'platform/posix/backend.cpp includes "os/windows/wide_text.h", another platform'
tree os_sibling_below os/web/files.cpp:os/posix/write_all.h
expect_refusal os_sibling_below 'another platform'
tree layer_reaches_system colorset/file.cpp:os/posix/file_records.h
expect_refusal layer_reaches_system "colorset/file.cpp includes \"os/posix/file_records.h\", a platform's own folder"
tree tool tools/huecol/show.cpp:platform/posix/terminal_backend.h
expect_refusal tool "a platform's own folder"
tree tool_system tools/huecol/show.cpp:os/posix/file_records.h
expect_refusal tool_system "a platform's own folder, not its seam os/\*.h"
tree other_tool tools/huecol/show.cpp:tools/hueother/show.h
expect_refusal other_tool 'another tool'
tree unlisted os/os.h:os/files.h os/color_depth.h:console/pc_colors.h \
  os/files.h:console/utf8.h
expect_refusal unlisted 'os/color_depth.h is not listed in os/os.h'
tree cycle colorset/set.cpp:colorset/image.h colorset/image.cpp:colorset/codec.h \
  colorset/codec.h:colorset/set.h
expect_refusal cycle 'cycle'

[ "$failures" -eq 0 ]
