#!/usr/bin/env bash
# Checks the Debian package as Debian's tools and a user would: lintian finds
# no error in it, its desktop entry and AppStream metainfo draw no message from
# their validators; then it is installed with apt-get, /usr/bin/pelmor is
# started on a private Xvfb, its window's class is the entry's StartupWMClass,
# a run's Quit ends it with status 0; then the package is purged and none of
# its files is left.
#
# A package for another architecture (arm64, cross-built on amd64) installs
# and runs only on a machine of its own: here its program is checked to be
# built for that processor, and every package it depends on to be installed
# here for that architecture (multiarch), the libraries the cross-build
# linked against and dpkg-shlibdeps read; installing and starting it is
# skipped with a line that says so.
#
#   check_deb.sh PACKAGE.deb X_DRIVE
#
# Installs and purges as root, or through sudo, as the install script does
# (scripts/as-root.sh), apt-get's output in its log. Refuses to start while
# pelmor is installed, so that it never removes a package it did not install.
set -euo pipefail

if (($# != 2)); then
  echo "usage: check_deb.sh PACKAGE.deb X_DRIVE" >&2
  exit 2
fi
deb=$(realpath "$1")
x_drive=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
# shellcheck source=scripts/as-root.sh
source "$here/../../scripts/as-root.sh"
as_root_ready "Installing the package to check it" || exit 1

if dpkg-query -W -f='${Status}' pelmor 2>/dev/null | grep -q "ok installed"; then
  echo "check_deb: pelmor is installed already; remove it first (apt-get remove --purge pelmor)" >&2
  exit 1
fi

work=$(mktemp -d)
installed=no
cleanup() {
  if [[ "$installed" == yes ]]; then
    logged "Purging pelmor after a failed check" as_root apt-get remove --purge -y pelmor || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "check_deb: FAIL: $*" >&2
  exit 1
}

# Errors fail; warnings and notes are printed for whoever reads the log.
status=0
lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian" 2>&1 || status=$?
echo "lintian on $(basename "$deb"): status $status"
grep -v 'running with root privileges' "$work/lintian" || true
((status == 0)) || fail "lintian reports errors"

dpkg-deb -x "$deb" "$work/tree"
entry=$work/tree/usr/share/applications/pelmor.desktop
metainfo=$work/tree/usr/share/metainfo/org.pelmor.Pelmor.metainfo.xml
"$here/check_desktop_metadata.sh" "$entry" "$metainfo" || fail "the desktop entry or the metainfo is not clean"
wm_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[[ -n "$wm_class" ]] || fail "the desktop entry names no StartupWMClass"

architecture=$(dpkg-deb -f "$deb" Architecture)
if [[ "$architecture" != "$(dpkg --print-architecture)" ]]; then
  case "$architecture" in
    arm64) machine="ARM aarch64" ;;
    amd64) machine="x86-64" ;;
    *) fail "the package is for $architecture, which this check does not know" ;;
  esac
  kind=$(file -b "$work/tree/usr/bin/pelmor")
  [[ "$kind" == *"$machine"* ]] || fail "the $architecture package's program is not built for $machine: $kind"
  depends=$(dpkg-deb -f "$deb" Depends)
  [[ "$depends" == *libfltk1.3* && "$depends" == *libc6* ]] || fail "the package depends on neither FLTK nor the C library: $depends"
  # Each alternative is one package's name, with or without a version.
  while IFS= read -r name; do
    dpkg-query -W -f='${Status}' "$name:$architecture" 2>/dev/null | grep -q "install ok installed" ||
      fail "the package depends on $name, which is not installed here for $architecture"
  done < <(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*)//; s/[[:space:]]//g' | grep .)
  echo "check_deb: the program is built for $machine; it depends on $depends, each installed here for $architecture"
  echo "check_deb: installing and starting a package for $architecture needs a machine of that architecture; skipped on $(dpkg --print-architecture)"
  exit 0
fi

installed=yes
logged "Installing $(basename "$deb") with apt-get" as_root apt-get install -y --no-install-recommends "$deb"

dpkg-query -L pelmor | sort >"$work/files"
[[ -x /usr/bin/pelmor ]] || fail "the package installed no /usr/bin/pelmor"
for expected in /usr/share/applications/pelmor.desktop /usr/share/man/man6/pelmor.6.gz \
  /usr/share/icons/hicolor/scalable/apps/pelmor.svg /usr/share/icons/hicolor/48x48/apps/pelmor.png \
  /usr/share/metainfo/org.pelmor.Pelmor.metainfo.xml /usr/share/doc/pelmor/copyright; do
  grep -qxF "$expected" "$work/files" || fail "the package does not install $expected"
done

"$here/../../tools/x_drive/with_xvfb.sh" "$x_drive" class /usr/bin/pelmor 3.7 2 "$wm_class" ||
  fail "the installed program did not show a window of class $wm_class, or did not end with status 0 after Quit"
echo "check_deb: /usr/bin/pelmor ran; its window's class is $wm_class; Quit ended it with status 0"

logged "Purging pelmor with apt-get" as_root apt-get remove --purge -y pelmor
installed=no
if dpkg-query -W -f='${Status}' pelmor 2>/dev/null | grep -q "installed"; then
  fail "pelmor is still known to dpkg after the purge"
fi
# Folders the package shares with others (/usr/bin) stay; anything of its
# own, files and its own folders, must be gone.
left=()
while IFS= read -r path; do
  [[ -e "$path" ]] || continue
  if [[ -d "$path" ]] && [[ -n "$(dpkg-query -S "$path" 2>/dev/null)" ]]; then continue; fi
  left+=("$path")
done <"$work/files"
((${#left[@]} == 0)) || fail "left after the purge: ${left[*]}"
echo "check_deb: installed, ran and purged; $(wc -l <"$work/files") paths listed, none of its own left"
