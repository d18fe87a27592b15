# shellcheck shell=bash
# shellcheck disable=SC2034,SC2154 # the variables this file shares with the checks that source it
# What the checks of the Windows installers share, sourced by each after it
# has read its arguments: a fresh 64-bit Wine prefix of its own with a home
# beside it (nothing written under the caller's), both removed at the end;
# `fail`, which names the check; the registry's keys; and the installed
# program started on a private Xvfb, a run's Quit ending it.
#
#   check=NAME x_drive=X_DRIVE; source wine_install_check.sh
#
# Sets work (the folder of the prefix and the home), wine (the program that
# runs a Windows program) and folder (where Pelmor is installed).

work=$(mktemp -d)
export WINEARCH=win64
export WINEDEBUG=-all
# No .NET or HTML engine to install, and no menu entries for the desktop.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEPREFIX=$work/prefix
export HOME=$work/home
export XDG_CACHE_HOME=$HOME/.cache XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share
mkdir -p "$HOME"
# Debian puts no wine64 on the PATH.
wine=/usr/lib/wine/wine64
cleanup() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "$check: FAIL: $*" >&2
  exit 1
}

# Each step ends when Wine's server does, that is when every process of the
# prefix has (an uninstaller may hand over to a copy of itself and return).
DISPLAY='' wineboot -i >/dev/null 2>&1
wineserver -w

folder="$WINEPREFIX/drive_c/Program Files/Pelmor"

# The registry's keys, machine's and user's, one a line (Wine keeps them in
# these files, written when its server ends).
registry_keys() {
  sed -n 's/^\(\[.*\]\) [0-9]*$/\1/p' "$WINEPREFIX/system.reg" "$WINEPREFIX/user.reg" | sort
}

# The installed program, as the Start-menu entry starts it: a run, then
# Quit, which ends it with status 0. Wine names the window's class after the
# program's file.
run_installed_program() {
  local program=$work/installed-pelmor
  printf '#!/bin/sh\nexec %s %s\n' "$wine" "'C:\\Program Files\\Pelmor\\pelmor.exe'" >"$program"
  chmod +x "$program"
  "$(dirname "${BASH_SOURCE[0]}")/../../tools/x_drive/with_xvfb.sh" "$x_drive" class "$program" 3.7 2 pelmor.exe ||
    fail "the installed program did not run, or did not end with status 0 after Quit"
  wineserver -w
  echo "$check: the installed program ran; Quit ended it with status 0"
}
