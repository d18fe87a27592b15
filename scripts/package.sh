#!/usr/bin/env bash
# Builds Pelmor's packages into dist/: the Debian package (CPack's DEB
# generator, its dependencies found by dpkg-shlibdeps, built with Debian's
# hardening flags) and the Windows setup program (CPack's NSIS generator, over
# the program cross-built with the `windows` preset).
#
#   scripts/package.sh              both
#   scripts/package.sh deb          only the Debian package
#   scripts/package.sh windows      only the Windows setup program
#
# The builds go to build-package and build-package-windows, or to the
# folders named by PELMOR_PACKAGE_BUILD (the Windows one gets "-windows").
set -euo pipefail
cd "$(dirname "$0")/.."

kinds=("$@")
((${#kinds[@]} > 0)) || kinds=(deb windows)
build=${PELMOR_PACKAGE_BUILD:-build-package}
mkdir -p dist

# CPack writes into the build's dist/, emptied first so that an old package
# never passes for a new one; the package is moved from there.
pack() {
  local folder=$1 generator=$2 pattern=$3 found
  rm -rf "$folder/dist"
  (cd "$folder" && cpack -G "$generator" >/dev/null)
  found=$(find "$folder/dist" -maxdepth 1 -name "$pattern" -print -quit)
  if [[ -z "$found" ]]; then
    echo "package.sh: CPack made no $pattern in $folder/dist" >&2
    exit 1
  fi
  mv -f "$found" dist/
  echo "dist/$(basename "$found")"
}

for kind in "${kinds[@]}"; do
  case "$kind" in
    deb)
      scripts/install-dependencies.sh build package
      flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
      cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DPELMOR_BUILD_TESTS=OFF \
        "-DCMAKE_CXX_FLAGS=$(flags CPPFLAGS) $(flags CXXFLAGS)" \
        "-DCMAKE_EXE_LINKER_FLAGS=$(flags LDFLAGS)" >/dev/null
      cmake --build "$build" -j"$(nproc)" >/dev/null
      pack "$build" DEB 'pelmor_*.deb'
      ;;
    windows)
      scripts/install-dependencies.sh windows package
      cmake --preset windows -B "$build-windows" -DCMAKE_BUILD_TYPE=Release -DPELMOR_BUILD_TESTS=OFF >/dev/null
      cmake --build "$build-windows" -j"$(nproc)" >/dev/null
      pack "$build-windows" NSIS 'pelmor-*-win64-setup.exe'
      ;;
    *)
      echo "usage: package.sh [deb] [windows]" >&2
      exit 2
      ;;
  esac
done
