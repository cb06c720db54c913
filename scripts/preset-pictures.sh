#!/bin/sh
# Makes the pictures of the presets that docs/huecol.md shows: each preset written
# by huecol, drawn by `huecol preview --html`, photographed by headless
# Chromium (Debian: chromium). Run from the top folder after `make`:
#   sh scripts/preset-pictures.sh [BUILD_DIR]
set -eu
build=$(cd "${1:-build}" && pwd)
out=docs/presets
command -v chromium >/dev/null || { echo "needs chromium: sudo apt-get install chromium" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
sandbox=""
[ "$(id -u)" -eq 0 ] && sandbox="--no-sandbox"
for preset in defaults high-contrast colour-blind monochrome; do
  # In the work folder, so that the page's title names the file alone.
  (cd "$work" && "$build/huecol" preset "$preset" -o "$preset.Col" &&
    "$build/huecol" preview "$preset.Col" --html -o "$preset.html")
  # The title and the sample: 40 x 25 cells of 16 x 32 pixels below it.
  # shellcheck disable=SC2086
  chromium --headless --disable-gpu $sandbox --no-first-run --disable-background-networking \
    --disable-component-update --disable-sync --hide-scrollbars --force-device-scale-factor=1 \
    --user-data-dir="$work/profile" --window-size=672,872 \
    --screenshot="$PWD/$out/$preset.png" "file://$work/$preset.html" >/dev/null 2>&1
  echo "$out/$preset.png"
done
