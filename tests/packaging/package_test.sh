#!/bin/sh
# The .deb that `make package` builds: what it holds, what it depends on,
# that lintian finds no error in it, and that the programs in it run.
#   package_test.sh BUILD_DIR WORK_DIR
set -eu
build="$1"
work="$2"
rm -rf "$work"
mkdir -p "$work"

fail() {
  echo "FAIL: $*"
  exit 1
}

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" > "$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/huecrafterium_*.deb)

dpkg-deb -c "$deb" | awk '{print $6}' > "$work/contents"
for path in ./usr/bin/huecrafterium ./usr/bin/huecol \
  ./usr/share/man/man1/huecrafterium.1.gz ./usr/share/man/man1/huecol.1.gz \
  ./usr/share/doc/huecrafterium/copyright ./usr/share/doc/huecrafterium/README.md \
  ./usr/share/doc/huecrafterium/changelog.gz; do
  grep -qx "$path" "$work/contents" || fail "$path is not in the package"
done
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libtinfo6; do
  case "$depends" in *"$library"*) ;; *) fail "Depends has no $library: $depends" ;; esac
done

# Lintian refuses nothing, but warns when run as root; only its tags count.
lintian --no-tag-display-limit "$deb" > "$work/lintian.log" 2>&1 || true
if grep -q '^E:' "$work/lintian.log"; then
  cat "$work/lintian.log"
  fail "lintian reports errors"
fi

dpkg-deb -x "$deb" "$work/root"
# Every relative link and picture of the installed README finds its file.
doc="$work/root/usr/share/doc/huecrafterium"
links=$(grep -o '](\([^)#]*\))' "$doc/README.md" | sed 's/^](\(.*\))$/\1/' | grep -v '^[a-z]*:' || true)
[ -n "$links" ] || fail "found no relative link in README.md"
for link in $links; do
  [ -f "$doc/$link" ] || fail "README.md links $link, which the package does not hold"
done

# The programs as installed, from the unpacked tree.
bin="$work/root/usr/bin"
version=$("$bin/huecol" --version)
[ "$version" = "huecol $(dpkg-deb -f "$deb" Version)" ] || fail "huecol --version says $version"
(cd "$work" && "$bin/huecol" defaults -o Kelvar.Col && "$bin/huecol" check Kelvar.Col) ||
  fail "huecol from the package"
status=0
"$bin/huecrafterium" < /dev/null > /dev/null 2> "$work/editor.err" || status=$?
[ "$status" -eq 2 ] || fail "huecrafterium without a terminal exits $status, not 2"
grep -q '^huecrafterium: ' "$work/editor.err" || fail "huecrafterium says nothing without a terminal"
MANWIDTH=80 man -l "$work/root/usr/share/man/man1/huecol.1.gz" | grep -q '^NAME$' ||
  fail "man cannot show huecol.1.gz"
echo "package: $(basename "$deb"), lintian: $(grep -c '^[EW]:' "$work/lintian.log" || true) errors or warnings"
