#!/usr/bin/env bash
# Builds Pelmor's packages into dist/: the Debian package (CPack's DEB
# generator, its dependencies found by dpkg-shlibdeps, built with Debian's
# hardening flags) and the Windows setup program (CPack's NSIS generator, over
# the program cross-built with the `windows` preset).
#
#   scripts/package.sh              both
#   scripts/package.sh deb          only the Debian package
#   scripts/package.sh deb-arm64    the Debian package for arm64, cross-built
#                                   on this machine against the arm64
#                                   libraries that multiarch installs
#   scripts/package.sh windows      only the Windows setup program
#   scripts/package.sh web          only the page, as a zip of one folder that
#                                   any static host serves
#
# The builds are the presets package-deb, package-deb-arm64 and
# package-windows (in build-package, build-package-arm64 and
# build-package-windows), or go to the folders named by PELMOR_PACKAGE_BUILD
# (the others get "-arm64" and "-windows").
set -euo pipefail
cd "$(dirname "$0")/.."

kinds=("$@")
((${#kinds[@]} > 0)) || kinds=(deb windows)
build=${PELMOR_PACKAGE_BUILD:-build-package}
mkdir -p dist

# Configures and builds a preset into FOLDER; the rest of the arguments go to
# the configure step.
build_preset() {
  local preset=$1 folder=$2
  shift 2
  cmake --preset "$preset" -B "$folder" "$@" >/dev/null
  cmake --build "$folder" -j"$(nproc)" >/dev/null
}

# CPack writes into the build's dist/, emptied first so that an old package
# never passes for a new one; the package is moved from there. Further
# arguments are variables of CPack's environment (NAME=VALUE).
pack() {
  local folder=$1 generator=$2 pattern=$3 found
  shift 3
  rm -rf "$folder/dist"
  (cd "$folder" && env "$@" cpack -G "$generator" >/dev/null)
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
      # Debian's hardening flags, which dpkg-buildflags knows for this machine.
      flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
      build_preset package-deb "$build" "-DCMAKE_CXX_FLAGS=$(flags CPPFLAGS) $(flags CXXFLAGS)" \
        "-DCMAKE_EXE_LINKER_FLAGS=$(flags LDFLAGS)"
      pack "$build" DEB 'pelmor_*.deb'
      ;;
    deb-arm64)
      scripts/install-dependencies.sh build package arm64
      # The hardening flags for arm64, and dpkg-shlibdeps (run by CPack)
      # reading the arm64 libraries with the cross binutils: both go by
      # DEB_HOST_ARCH, the architecture built for.
      flags() { DEB_HOST_ARCH=arm64 DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
      build_preset package-deb-arm64 "$build-arm64" "-DCMAKE_CXX_FLAGS=$(flags CPPFLAGS) $(flags CXXFLAGS)" \
        "-DCMAKE_EXE_LINKER_FLAGS=$(flags LDFLAGS)"
      pack "$build-arm64" DEB 'pelmor_*_arm64.deb' DEB_HOST_ARCH=arm64
      ;;
    windows)
      scripts/install-dependencies.sh windows package
      build_preset package-windows "$build-windows"
      pack "$build-windows" NSIS 'pelmor-*-win64-setup.exe'
      ;;
    web)
      # The web preset's own build (build-web): the page is the same files.
      scripts/install-dependencies.sh build web
      cmake --preset web >/dev/null
      cmake --build --preset web --target pelmor web_zip_notes >/dev/null
      version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-web/CMakeCache.txt)
      folder=pelmor-$version-web
      rm -rf build-web/zip "dist/$folder.zip"
      mkdir -p build-web/zip
      cp -r build-web/page "build-web/zip/$folder"
      cp build-web/zip-notes/README.md build-web/zip-notes/LICENSE "build-web/zip/$folder"
      (cd build-web/zip && zip -qr "$OLDPWD/dist/$folder.zip" "$folder")
      echo "dist/$folder.zip"
      ;;
    *)
      echo "usage: package.sh [deb] [deb-arm64] [windows] [web]" >&2
      exit 2
      ;;
  esac
done
