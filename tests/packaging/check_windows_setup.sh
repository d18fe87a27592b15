#!/usr/bin/env bash
# Checks the Windows setup program under Wine, in a fresh prefix of its own:
# run silently (/S) it installs pelmor.exe, an uninstaller registered with
# Windows (with its size, and its flags as numbers) and a Start-menu entry;
# the installed program starts on a private Xvfb and a run's Quit ends it
# with status 0; the uninstaller, run silently, removes all of it, and leaves
# the registry's keys as they were before the install.
#
#   check_windows_setup.sh SETUP.exe X_DRIVE
#
# Nothing is written under the caller's home: Wine gets a home of its own
# beside the prefix, and both go at the end.
set -euo pipefail

if (($# != 2)); then
  echo "usage: check_windows_setup.sh SETUP.exe X_DRIVE" >&2
  exit 2
fi
setup=$(realpath "$1")
x_drive=$(realpath "$2")
here=$(dirname "$(realpath "$0")")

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
  echo "check_windows_setup: FAIL: $*" >&2
  exit 1
}

# Each step ends when Wine's server does, that is when every process of the
# prefix has (the uninstaller hands over to a copy of itself and returns).
DISPLAY='' wineboot -i >/dev/null 2>&1
wineserver -w

folder="$WINEPREFIX/drive_c/Program Files/Pelmor"
shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Pelmor/Pelmor.lnk"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Pelmor'

# The registry's keys, machine's and user's, one a line (Wine keeps them in
# these files, written when its server ends).
registry_keys() {
  sed -n 's/^\(\[.*\]\) [0-9]*$/\1/p' "$WINEPREFIX/system.reg" "$WINEPREFIX/user.reg" | sort
}
registry_keys >"$work/keys-before"

status=0
DISPLAY='' "$wine" "$setup" /S >/dev/null 2>&1 || status=$?
wineserver -w
((status == 0)) || fail "the setup program exited with status $status"
[[ -f "$folder/pelmor.exe" ]] || fail "the setup installed no Program Files\\Pelmor\\pelmor.exe"
[[ -f "$folder/Uninstall.exe" ]] || fail "the setup installed no uninstaller"
[[ -f "$shortcut" ]] || fail "the setup made no Start-menu entry"
DISPLAY='' "$wine" reg query "$uninstall_key" /v UninstallString >/dev/null 2>&1 ||
  fail "the uninstaller is not registered with Windows"
# Settings, Apps reads the size (in KiB) and the flags as numbers.
entry=$(DISPLAY='' "$wine" reg query "$uninstall_key" 2>/dev/null | tr -d '\r')
for flag in NoModify NoRepair; do
  grep -Eq "^ +$flag +REG_DWORD +0x1$" <<<"$entry" || fail "$flag is not the number 1: $entry"
done
size=$(sed -nE 's/^ +EstimatedSize +REG_DWORD +(0x[0-9a-f]+)$/\1/p' <<<"$entry")
[[ -n "$size" ]] && ((size >= 100)) || fail "no EstimatedSize of the installed files: $entry"
wineserver -w
echo "check_windows_setup: installed pelmor.exe, its uninstaller and its Start-menu entry"

# The installed program, as the Start-menu entry starts it. Wine names the
# window's class after the program's file.
program=$work/installed-pelmor
printf '#!/bin/sh\nexec %s %s\n' "$wine" "'C:\\Program Files\\Pelmor\\pelmor.exe'" >"$program"
chmod +x "$program"
"$here/../../tools/x_drive/with_xvfb.sh" "$x_drive" class "$program" 3.7 2 pelmor.exe ||
  fail "the installed program did not run, or did not end with status 0 after Quit"
wineserver -w
echo "check_windows_setup: the installed program ran; Quit ended it with status 0"

status=0
DISPLAY='' "$wine" 'C:\Program Files\Pelmor\Uninstall.exe' /S >/dev/null 2>&1 || status=$?
wineserver -w
((status == 0)) || fail "the uninstaller exited with status $status"
[[ ! -e "$folder" ]] || fail "left after uninstalling: $(find "$folder" | tr '\n' ' ')"
[[ ! -e "$(dirname "$shortcut")" ]] || fail "the Start-menu entry is left after uninstalling"
if DISPLAY='' "$wine" reg query "$uninstall_key" >/dev/null 2>&1; then
  fail "the uninstaller left its registration"
fi
wineserver -w
registry_keys >"$work/keys-after"
if grep -i pelmor "$work/keys-after"; then
  fail "keys of Pelmor are left in the registry (above)"
fi
# Wine's own keys come and go with its processes; what else is new came with
# the install.
if comm -13 "$work/keys-before" "$work/keys-after" | grep -v '^\[Software\\\\Wine'; then
  fail "keys left in the registry after uninstalling (above)"
fi
echo "check_windows_setup: uninstalled; nothing of it left"
