#!/usr/bin/env bash
# Installs, from Debian's packages, whatever this machine lacks of the named
# groups, and nothing else. Runs apt-get (update once, then install) only when
# something is missing, as root or through sudo, its output in the log that
# scripts/as-root.sh names: one line a step here, and the log's path when a
# step fails.
#
#   scripts/install-dependencies.sh build test     install what is missing
#   scripts/install-dependencies.sh --list [GROUP...]
#                                                  print the packages, one a
#                                                  line (all groups if none)
#   scripts/install-dependencies.sh --groups       print the groups' names
#
# These lists are the project's whole dependency list: the test in
# tests/dependencies/ fails when the build finds, or a script calls, anything
# that comes from a package these lists do not account for.
set -euo pipefail

# Building and running the program; ATK and its bridge to the
# accessibility bus, through which screen readers read the Linux window, and
# the bus's library, and GLib, whose main loop the window serves (Debian 13 splits GLib's headers
# over several packages that libglib2.0-dev brings).
build=(g++ cmake make pkg-config libfltk1.3-dev libx11-dev librsvg2-bin libfast-float-dev
  libatk1.0-dev libatk-bridge2.0-dev libdbus-1-dev libglib2.0-dev)
# Recording the program at work (run.sh without a display, the screenshot):
# the GUI tests' X driver alone (XTEST, PNG snapshots, GIF animations) and a
# private Xvfb to run the program on.
recording=(libxtst-dev libpng-dev zlib1g-dev libgif-dev xvfb)
# The test suite: GoogleTest, the X driver and Xvfb as recording has them,
# window managers on Xvfb (openbox, fluxbox; xprop to see that one is ready),
# libFuzzer through clang, the dependency test's shell parser, the locale
# sources a test compiles a locale with a decimal comma from, and what reads
# the window as a screen reader does: a private session bus
# (dbus-run-session), the accessibility bus and registry it starts, Python
# with its AT-SPI client library, the same library for C (the suite that
# hears the events in order; the bus's headers it includes are the build's),
# and a real screen reader, Orca. And the static checks
# (scripts/check-static.sh): clang-format, clang-tidy (with run-clang-tidy)
# and shellcheck.
test=(libgtest-dev libgmock-dev "${recording[@]}"
  clang libclang-rt-dev shfmt jq openbox fluxbox x11-utils locales
  dbus-daemon at-spi2-core python3 python3-gi gir1.2-atspi-2.0 libatspi2.0-dev orca
  clang-format clang-tidy shellcheck)
# The microbenchmarks.
bench=(libbenchmark-dev)
# Cross-building for Windows and running the result.
windows=(g++-mingw-w64-x86-64-posix wine64 wine fonts-wine librsvg2-bin icoutils netpbm libxml2-utils)
# Making and checking the installers and packages: NSIS for the Windows
# setup; wixl for the MSI, and msitools (msibuild, msiinfo, msidump) to set
# its package code and read it back; dpkg-shlibdeps and dpkg-buildflags
# (dpkg-dev) for the Debian package; lintian, desktop-file-validate and
# appstreamcli to check it; diffoscope (its small flavour) to show how two
# builds of a package differ when they should not.
package=(nsis wixl msitools lintian desktop-file-utils appstream dpkg-dev file diffoscope-minimal)
# The program in a browser: the WebAssembly compiler, the number reader every
# front end shares (header-only), node for the wasm test suites and npm for
# the pinned browser driver, the two browser engines the page is tested in,
# zip for its package.
web=(emscripten libfast-float-dev nodejs npm chromium firefox-esr zip)
# Trying the two commands on a fresh minimal Debian (scripts/fresh-debian.sh):
# mmdebstrap, which makes it, arch-test, with which mmdebstrap checks that a
# made system of another architecture runs here, the archive's keys it checks
# the release with, git to clone the repository into the made system, and
# qemu-user-static, which runs a made system of another architecture (arm64)
# through binfmt_misc.
fresh=(mmdebstrap arch-test debian-archive-keyring git qemu-user-static)
# Cross-building for arm64 and running the result on this machine: Debian's
# cross compiler, the arm64 libraries beside this machine's own (multiarch:
# the arm64 architecture is added to dpkg first), and qemu-user, which runs
# arm64 programs, the program and its tests, one at a time.
arm64=(g++-aarch64-linux-gnu qemu-user libfltk1.3-dev:arm64 libx11-dev:arm64 libatk1.0-dev:arm64
  libatk-bridge2.0-dev:arm64 libdbus-1-dev:arm64 libglib2.0-dev:arm64 libgtest-dev:arm64 libgmock-dev:arm64)

all_groups=(build recording test bench windows package web fresh arm64)

packages_of() {
  case "$1" in
    build) printf '%s\n' "${build[@]}" ;;
    recording) printf '%s\n' "${recording[@]}" ;;
    test) printf '%s\n' "${test[@]}" ;;
    bench) printf '%s\n' "${bench[@]}" ;;
    windows) printf '%s\n' "${windows[@]}" ;;
    package) printf '%s\n' "${package[@]}" ;;
    web) printf '%s\n' "${web[@]}" ;;
    fresh) printf '%s\n' "${fresh[@]}" ;;
    arm64) printf '%s\n' "${arm64[@]}" ;;
    *)
      echo "install-dependencies.sh: unknown group '$1' (groups: ${all_groups[*]})" >&2
      return 1
      ;;
  esac
}

if [[ "${1:-}" == "--groups" ]]; then
  printf '%s\n' "${all_groups[@]}"
  exit 0
fi
if [[ "${1:-}" == "--list" ]]; then
  shift
  (($# > 0)) || set -- "${all_groups[@]}"
  for group in "$@"; do packages_of "$group"; done
  exit 0
fi

if (($# == 0)); then
  echo "usage: install-dependencies.sh GROUP... (groups: ${all_groups[*]}) | --list [GROUP...]" >&2
  exit 2
fi

# Recommends are left out everywhere: what a group needs is named in it.
missing=()
for group in "$@"; do
  group_packages=$(packages_of "$group")
  for name in $group_packages; do
    # A package that an installed one provides (npm in some builds of nodejs) is there too.
    if ! dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q "install ok installed" &&
      ! dpkg-query -W -f='${Status}\t${Provides}\n' 2>/dev/null | grep "^install ok installed" | grep -E "[\t ,]$name( |,|$)" >/dev/null; then
      missing+=("$name")
    fi
  done
done
((${#missing[@]} > 0)) || exit 0
mapfile -t missing < <(printf '%s\n' "${missing[@]}" | sort -u)

# shellcheck source=scripts/as-root.sh
source "$(dirname "$0")/as-root.sh"
as_root_ready "Installing ${missing[*]}" || exit 1
# Packages of another architecture (NAME:ARCH) need that architecture in
# dpkg's list once, before the package lists are read.
mapfile -t foreign < <(printf '%s\n' "${missing[@]}" | sed -n 's/^[^:]*:\([a-z0-9]*\)$/\1/p' | sort -u)
for architecture in "${foreign[@]}"; do
  if ! dpkg --print-foreign-architectures | grep -qxF "$architecture"; then
    logged "Adding the $architecture architecture to dpkg (multiarch)" as_root dpkg --add-architecture "$architecture"
  fi
done
logged "Updating the package lists (apt-get update)" as_root apt-get update
logged "Installing ${#missing[@]} packages: ${missing[*]}" \
  as_root apt-get install -y --no-install-recommends "${missing[@]}"
