#!/usr/bin/env bash
# Checks the MSI package under Wine, in a fresh prefix of its own, as an
# administrator's deployment runs it: `msiexec /i PACKAGE /qn` installs
# pelmor.exe and its licence under Program Files, a Start-menu entry and the
# entry in Settings, Apps with the version; the installed program starts on a
# private Xvfb and a run's Quit ends it with status 0; a newer package (this
# one with a higher version and its own product code, as a later release
# builds it) replaces it, leaving one Pelmor installed, and the older one then
# refuses to replace the newer; `msiexec /x ... /qn`
# removes all of it, and leaves the prefix's files and the registry's keys as
# they were before the install.
#
#   check_windows_msi.sh PACKAGE.msi X_DRIVE
#
# Nothing is written under the caller's home: Wine gets a home of its own
# beside the prefix, and both go at the end.
set -euo pipefail

if (($# != 2)); then
  echo "usage: check_windows_msi.sh PACKAGE.msi X_DRIVE" >&2
  exit 2
fi
package=$(realpath "$1")
x_drive=$(realpath "$2")
check=check_windows_msi
# shellcheck source=tests/packaging/wine_install_check.sh
source "$(dirname "$(realpath "$0")")/wine_install_check.sh"

# Windows puts a per-machine package's shortcut (ALLUSERS=1) in the menu of
# all users; Wine's installer takes ProgramMenuFolder for the installing
# user's menu whatever ALLUSERS says. The entry is looked for in both, and
# the package is checked to be per machine.
menu_entries() {
  find "$WINEPREFIX/drive_c/ProgramData" "$WINEPREFIX/drive_c/users" \
    -path '*/Start Menu/Programs/Pelmor*' 2>/dev/null
}
uninstall='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'

# The prefix's files but Wine's own changing ones (its registry, temporary
# files, logs).
prefix_files() {
  (cd "$WINEPREFIX/drive_c" && find . -path ./windows/temp -prune -o -path './users/*/Temp' -prune -o \
    -path './users/*/AppData/Local/Temp' -prune -o -print | grep -v '\.log$' | sort)
}
registry_keys >"$work/keys-before"
prefix_files >"$work/files-before"

msiexec() {
  local status=0
  DISPLAY='' "$wine" msiexec "$@" >/dev/null 2>&1 || status=$?
  wineserver -w
  ((status == 0)) || fail "msiexec $* exited with status $status"
}
# The product codes of the installed packages whose entry in Settings, Apps
# names Pelmor, one a line, and their DisplayVersion.
installed_pelmors() {
  DISPLAY='' "$wine" reg query "$uninstall" /s 2>/dev/null | tr -d '\r' |
    awk '/^HKEY/ { key = $0; sub(/.*\\/, "", key) }
         $1 == "DisplayName" && $3 == "Pelmor" { name[key] = 1 }
         $1 == "DisplayVersion" { version[key] = $3 }
         END { for (k in name) print k, version[k] }' | sort
}
product_version() {
  msiinfo export "$1" Property | tr -d '\r' | awk -F'\t' '$1 == "ProductVersion" { print $2 }'
}

version=$(product_version "$package")
[[ -n "$version" ]] || fail "the package has no ProductVersion"
# (Each list is read whole before grep looks at it: grep -q would end the
# pipe early, and pipefail would take the writer's SIGPIPE for a failure.)
properties=$(msiinfo export "$package" Property | tr -d '\r')
grep -qx $'ALLUSERS\t1' <<<"$properties" ||
  fail "the package does not install per machine (ALLUSERS is not 1)"
msiexec /i "$(winepath -w "$package" 2>/dev/null)" /qn
[[ -f "$folder/pelmor.exe" ]] || fail "the package installed no Program Files\\Pelmor\\pelmor.exe"
[[ -f "$folder/LICENSE.txt" ]] || fail "the package installed no licence"
grep -q '/Start Menu/Programs/Pelmor/Pelmor\.lnk$' <<<"$(menu_entries)" || fail "the package made no Start-menu entry"
mapfile -t entries < <(installed_pelmors)
((${#entries[@]} == 1)) || fail "not one entry of Pelmor in Settings, Apps: ${entries[*]}"
[[ "${entries[0]#* }" == "$version" ]] || fail "the entry's version is not $version: ${entries[0]}"
first_product=${entries[0]%% *}
echo "check_windows_msi: installed pelmor.exe, its licence, its Start-menu entry and Pelmor $version in Settings, Apps"

run_installed_program

# A later release: the same package with a higher version, a product code and
# a package code of its own, and the same upgrade code; its Upgrade table
# looks for the versions below its own, as wixl writes it for a newer release.
newer=$work/pelmor-newer.msi
cp "$package" "$newer"
newer_version=$(awk -F. -v OFS=. '{ $2 += 1; print }' <<<"$version")
msibuild "$newer" -q "UPDATE Property SET Value = '$newer_version' WHERE Property = 'ProductVersion'"
msibuild "$newer" -q "UPDATE Property SET Value = '{0D0D0D0D-1111-4222-8333-444444444444}' WHERE Property = 'ProductCode'"
# (The versions are part of the Upgrade table's key, which no UPDATE changes.)
mkdir "$work/tables"
msiinfo export "$package" Upgrade | sed "s/\t$version\t/\t$newer_version\t/" >"$work/tables/Upgrade.idt"
msibuild "$newer" -i "$work/tables/Upgrade.idt"
msibuild "$newer" -s Pelmor "the Pelmor authors" "x64;1033" "{0D0D0D0D-5555-4666-8777-888888888888}"
[[ "$(product_version "$newer")" == "$newer_version" ]] &&
  grep -q "	$newer_version	" <<<"$(msiinfo export "$newer" Upgrade)" || fail "could not make a newer package"
msiexec /i "$(winepath -w "$newer" 2>/dev/null)" /qn
mapfile -t entries < <(installed_pelmors)
[[ "${entries[*]}" == "{0D0D0D0D-1111-4222-8333-444444444444} $newer_version" ]] ||
  fail "Pelmor $newer_version did not replace $version ($first_product): installed are ${entries[*]:-none}"
[[ -f "$folder/pelmor.exe" ]] && grep -q 'Pelmor\.lnk$' <<<"$(menu_entries)" || fail "the upgrade left no program or no Start-menu entry"
echo "check_windows_msi: Pelmor $newer_version replaced $version"
# The older package refuses to replace the newer: Windows Installer's status
# for a failed install, 1603 (67 in the 8 bits a Linux status keeps), and the
# newer one still installed.
status=0
DISPLAY='' "$wine" msiexec /i "$(winepath -w "$package" 2>/dev/null)" /qn >/dev/null 2>&1 || status=$?
wineserver -w
((status == 1603 % 256)) || fail "installing $version over $newer_version exited with status $status, not 1603's"
mapfile -t entries < <(installed_pelmors)
[[ "${entries[*]}" == "{0D0D0D0D-1111-4222-8333-444444444444} $newer_version" ]] ||
  fail "installing $version over $newer_version changed what is installed: ${entries[*]:-none}"
echo "check_windows_msi: Pelmor $version refused to replace $newer_version"

msiexec /x '{0D0D0D0D-1111-4222-8333-444444444444}' /qn
[[ ! -e "$folder" ]] || fail "left after uninstalling: $(find "$folder" | tr '\n' ' ')"
[[ -z "$(menu_entries)" ]] || fail "the Start-menu entry is left after uninstalling: $(menu_entries)"
mapfile -t entries < <(installed_pelmors)
((${#entries[@]} == 0)) || fail "the entry in Settings, Apps is left after uninstalling: ${entries[*]}"
wineserver -w
registry_keys >"$work/keys-after"
if grep -i pelmor "$work/keys-after"; then
  fail "keys of Pelmor are left in the registry (above)"
fi
# Wine's own keys come and go with its processes. The first package a
# prefix installs makes the Windows Installer's registers (Products, Features,
# UpgradeCodes, UserData...), which every Windows has: they may stay, empty
# (a key of Pelmor's under one is a line of its own here). What else is new
# came with the install.
keys_with_values() {
  awk '/^\[/ { key = $0; sub(/\] [0-9]+$/, "]", key); next }
       /^[@"]/ && key != "" { print key; key = "" }' "$WINEPREFIX/system.reg" "$WINEPREFIX/user.reg" | sort -u
}
comm -13 "$work/keys-before" "$work/keys-after" | grep -v '^\[Software\\\\Wine' >"$work/keys-new" || true
registers='^\[Software\\\\(Classes\\\\Installer|Microsoft\\\\Windows\\\\CurrentVersion\\\\Installer)\\\\'
if grep -Ev "$registers" "$work/keys-new" || keys_with_values | grep -Fxf "$work/keys-new"; then
  fail "keys left in the registry after uninstalling (above)"
fi
# The Windows Installer's cache of packages, likewise, may stay empty.
prefix_files >"$work/files-after"
if comm -13 "$work/files-before" "$work/files-after" | grep -vx './windows/Installer'; then
  fail "files left in the prefix after uninstalling (above)"
fi
echo "check_windows_msi: uninstalled; nothing of it left"
