#!/bin/sh
# Runs a Windows program under Wine, quietly, in the Wine prefix of the
# build folder (HUE_WINEPREFIX, else ./wineprefix beside the build).
set -eu
: "${HUE_WINEPREFIX:=${WINEPREFIX:-$PWD/wineprefix}}"
export WINEPREFIX="$HUE_WINEPREFIX"
export WINEDEBUG=-all
exec wine "$@"
