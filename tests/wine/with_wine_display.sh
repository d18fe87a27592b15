#!/usr/bin/env bash
# Runs a command (a GUI test) with a private Xvfb and a private Wine prefix,
# cloned from the build folder's; afterwards ends every Wine process of that
# prefix and removes it. Two Wine windows on one display open at the same
# spot, and Wine's processes of one prefix share a server: hence one of
# each per test.
#
#   with_wine_display.sh WINE_DIR COMMAND [ARGUMENTS...]
set -euo pipefail
here=$(dirname "$(realpath "$0")")
wine_dir=$1
shift
"$here/wine_prefix.sh" ensure "$wine_dir"
clone=$(mktemp -d)
cleanup() {
  "$here/wine_prefix.sh" run "$clone" wineserver -k 2>/dev/null || true
  "$here/wine_prefix.sh" run "$clone" wineserver -w 2>/dev/null || true
  rm -rf "$clone"
}
trap cleanup EXIT
"$here/wine_prefix.sh" clone "$wine_dir" "$clone"
status=0
"$here/../gui/with_xvfb.sh" "$here/wine_prefix.sh" session "$clone" "$@" || status=$?
exit "$status"
