#!/bin/sh
# Makes sure the Debian packages that make targets need are present:
#   setup-deps.sh [TARGET...]    (run, build, check, test, fuzz, format, package,
#                                 windows, web, all; no target: test)
# As root it installs the missing ones; otherwise it prints the command to
# run and fails.
set -eu

# Building the two programs.
build="make g++ cmake pkg-config libncurses-dev libcli11-dev nlohmann-json3-dev"
# The tests: GoogleTest, the terminal emulator library of the end-to-end
# tests, Unicode's own table of glyph widths, the terminal types the tests
# try (xterm-direct, xterm-16color), GNU screen and tmux to run the editor
# in, the browser and PNG reader of the HTML picture test, Firefox ESR and
# WebKitGTK's WebDriver (with its MiniBrowser) for the web page in every
# engine, a virtual X display and xdotool for a browser in a window of its
# own, the man page tools, and
# what the package test builds and checks the .deb with.
test="libgtest-dev libvterm-dev unicode-data ncurses-term screen tmux chromium firefox-esr webkit2gtk-driver xvfb xdotool fonts-dejavu-core libpng-dev groff-base man-db dpkg-dev lintian"
# The fuzzers: Clang and its libFuzzer, of one version.
fuzz="clang-14 libclang-rt-14-dev"
# The formatter, of one fixed version: another one formats the same
# .clang-format differently; git lists the sources it checks. The tests
# check the format check with them.
format="clang-format-14 git"
package="dpkg-dev lintian"
# The Windows program: the MinGW-w64 cross compiler, GoogleTest's sources and
# Wine (the 64-bit Wine alone: the program is a 64-bit one, so Debian's i386
# multiarch for wine32 is not needed).
windows="g++-mingw-w64-x86-64 googletest wine wine64 groff-base"
# The web page: emscripten (which brings node and python3), the screen
# font that the page embeds, and fontTools and brotli, which keep only its
# screen's glyphs, as WOFF2. The tests and benchmarks build it and drive it
# in the browsers, so they need it too.
web="emscripten nodejs python3 python3-fonttools python3-brotli fonts-dejavu-core"
# The Windows program's end-to-end tests: a virtual X display for Wine's
# console window (wineconsole), where the program has a window of its own.
windows_tests="xvfb xauth"

[ $# -eq 0 ] && set -- test
packages=""
for target in "$@"; do
  case "$target" in
    test | test-asan | bench) packages="$packages $build $test $format $web" ;;
    check) packages="$packages $build $test $format" ;;
    fuzz) packages="$packages $build $fuzz" ;;
    format | format-check) packages="$packages make $format" ;;
    package) packages="$packages $build $package" ;;
    windows) packages="$packages $build $windows" ;;
    web) packages="$packages $build $web" ;;
    # The end-to-end tests of the .exe are built natively, on the harness.
    test-windows) packages="$packages $build $test $windows $windows_tests" ;;
    all) packages="$packages $build $test $format $fuzz $package $windows $windows_tests $web" ;;
    *) packages="$packages $build" ;;
  esac
done

missing=""
for p in $packages; do
  case " $missing " in *" $p "*) continue ;; esac
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing missing packages:$missing"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  # shellcheck disable=SC2086
  apt-get install -y -qq --no-install-recommends $missing
else
  echo "Huecrafterium needs these Debian packages:$missing" >&2
  echo "Install them with:" >&2
  echo "  sudo sh -c 'apt-get update && apt-get install$missing'" >&2
  echo "or, where sudo is missing or not allowed, as root:" >&2
  echo "  su -c 'apt-get update && apt-get install$missing'" >&2
  echo "then run the same command again." >&2
  exit 1
fi
