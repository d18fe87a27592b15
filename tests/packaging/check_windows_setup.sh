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
check=check_windows_setup
# shellcheck source=tests/packaging/wine_install_check.sh
source "$(dirname "$(realpath "$0")")/wine_install_check.sh"

shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Pelmor/Pelmor.lnk"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Pelmor'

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

run_installed_program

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
