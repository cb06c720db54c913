#!/bin/sh
# scripts/check-format.sh on a small git tree with the project's
# .clang-format: it names each source that differs and each unfenced
# JavaScript block, and nothing else; formatting leaves fenced JavaScript
# whole; once formatted and fenced, the tree passes.
#   check_format_test.sh CHECKER CLANG_FORMAT_FILE CLANG_FORMAT WORK_DIR
set -eu
checker="$1"
style="$2"
formatter="$3"
work="$4"
rm -rf "$work"
mkdir -p "$work/src"
cd "$work"

fail() {
  echo "FAIL: $*"
  exit 1
}

git init -q .
cp "$style" .clang-format
printf 'int Twice(int x) { return 2 * x; }\n' >src/good.cpp
printf 'int  Twice(int x)\n{\nreturn 2*x;\n}\n' >src/spaced.cpp
printf '#pragma once\nint   Half(int x);\n' >src/spaced.h
cat >src/fenced.cpp <<'EOF'
// clang-format off
EM_JS(void, hue_show, (int on), {
  HuePage.show(on !== 0);
});
// clang-format on
EOF
cat >src/open.cpp <<'EOF'
int Twice(int x) { return 2 * x; }
EM_JS(void, hue_hide, (int on), {
  HuePage.hide(on !== 0);
});
EOF
printf 'var  a=1;\n' >src/page.js
git add .

status=0
CLANG_FORMAT="$formatter" sh "$checker" . 2>out || status=$?
[ "$status" -eq 1 ] || fail "exit status $status, not 1: $(cat out)"
for named in src/spaced.cpp src/spaced.h src/open.cpp:2; do
  grep -q "^  $named\$" out || fail "$named is not named: $(cat out)"
done
for left in good.cpp fenced.cpp page.js; do
  ! grep -q "$left" out || fail "$left is named: $(cat out)"
done

# The formatter leaves the fenced JavaScript as it is.
cp src/fenced.cpp fenced.before
"$formatter" -i src/fenced.cpp
cmp -s src/fenced.cpp fenced.before || fail "clang-format changed fenced JavaScript: $(cat src/fenced.cpp)"

"$formatter" -i src/spaced.cpp src/spaced.h
sed -i '1a // clang-format off' src/open.cpp
echo '// clang-format on' >>src/open.cpp
CLANG_FORMAT="$formatter" sh "$checker" . 2>out || fail "a formatted tree is refused: $(cat out)"

# A missing formatter is said, not taken for a clean tree.
status=0
CLANG_FORMAT=no-such-clang-format sh "$checker" . 2>out || status=$?
[ "$status" -eq 2 ] && grep -q 'no-such-clang-format is missing' out ||
  fail "a missing formatter: status $status, $(cat out)"
echo "check-format: all cases hold"
