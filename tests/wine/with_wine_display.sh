#!/usr/bin/env bash
# Runs a command (a GUI test) with a private Xvfb and a private Wine prefix,
# cloned from the build folder's; afterwards ends every Wine process of that
# prefix and removes it. Two Wine windows on one display open at the same
# spot, and Wine's processes of one prefix share a server: hence one of
# each per test.
#
#   with_wine_display.sh [--dpi DPI] WINE_DIR COMMAND [ARGUMENTS...]
#
# --dpi gives the private prefix that density (96 without it), as a user's
# Display settings would; its Xvfb is then as large as a window at the
# largest scale needs.
set -euo pipefail
here=$(dirname "$(realpath "$0")")
dpi=
if [[ "${1:-}" == --dpi ]]; then
  dpi=$2
  shift 2
fi
wine_dir=$1
shift
"$here/wine_prefix.sh" ensure "$wine_dir"
# Beside the build folder's prefix, on its file system, so that the clone
# can be hard links.
clone=$(mktemp -d "$(realpath -m "$wine_dir")-clone.XXXXXX")
cleanup() {
  "$here/wine_prefix.sh" run "$clone" wineserver -k 2>/dev/null || true
  "$here/wine_prefix.sh" run "$clone" wineserver -w 2>/dev/null || true
  rm -rf "$clone"
}
trap cleanup EXIT
"$here/wine_prefix.sh" clone "$wine_dir" "$clone"
screen=()
if [[ -n "$dpi" ]]; then
  "$here/wine_prefix.sh" dpi "$clone" "$dpi"
  screen=(--screen 1600x1200x24)
fi
status=0
"$here/../../tools/x_drive/with_xvfb.sh" "${screen[@]}" "$here/wine_prefix.sh" session "$clone" "$@" || status=$?
exit "$status"
