#!/usr/bin/env bash
# Installs, from Debian's packages, whatever this machine lacks of the named
# groups, and nothing else. Runs apt-get (update once, then install) only when
# something is missing.
#
#   scripts/install-dependencies.sh build test     install what is missing
#   scripts/install-dependencies.sh --list [GROUP...]
#                                                  print the packages, one a
#                                                  line (all groups if none)
#
# These lists are the project's whole dependency list: the test in
# tests/dependencies/ fails when the build finds, or a script calls, anything
# that comes from a package these lists do not account for.
set -euo pipefail

# Building and running the program.
build=(g++ cmake make pkg-config libfltk1.3-dev libx11-dev librsvg2-bin)
# The test suite: GoogleTest, the GUI tests' X driver (XTEST, PNG snapshots,
# GIF animations), private Xvfb and window managers on it (openbox, fluxbox;
# xprop to see that one is ready), libFuzzer through clang, and the
# dependency test's shell parser.
test=(libgtest-dev libgmock-dev libxtst-dev libpng-dev zlib1g-dev libgif-dev xvfb
  clang libclang-rt-14-dev shfmt jq openbox fluxbox x11-utils)
# The microbenchmarks.
bench=(libbenchmark-dev)
# Cross-building for Windows and running the result.
windows=(g++-mingw-w64-x86-64-posix wine64 wine fonts-wine librsvg2-bin icoutils)
# Making and checking the installers and packages: NSIS for the Windows
# setup; dpkg-shlibdeps and dpkg-buildflags (dpkg-dev) for the Debian
# package; lintian, desktop-file-validate and appstreamcli to check it.
package=(nsis lintian desktop-file-utils appstream dpkg-dev file)

all_groups=(build test bench windows package)

packages_of() {
  case "$1" in
    build) printf '%s\n' "${build[@]}" ;;
    test) printf '%s\n' "${test[@]}" ;;
    bench) printf '%s\n' "${bench[@]}" ;;
    windows) printf '%s\n' "${windows[@]}" ;;
    package) printf '%s\n' "${package[@]}" ;;
    *)
      echo "install-dependencies.sh: unknown group '$1' (groups: ${all_groups[*]})" >&2
      return 1
      ;;
  esac
}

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
    if ! dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$name")
    fi
  done
done
((${#missing[@]} > 0)) || exit 0

# sudo clears the environment, so the frontend setting goes on its command line.
as_root() {
  if [[ $(id -u) -eq 0 ]]; then
    DEBIAN_FRONTEND=noninteractive "$@"
  else
    sudo DEBIAN_FRONTEND=noninteractive "$@"
  fi
}
if [[ $(id -u) -ne 0 ]] && ! command -v sudo >/dev/null; then
  echo "install-dependencies.sh: missing packages (${missing[*]}); run this script as root or install sudo" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
as_root apt-get update -qq
as_root apt-get install -y -qq --no-install-recommends "${missing[@]}"
