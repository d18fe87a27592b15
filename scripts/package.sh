#!/usr/bin/env bash
# Builds Pelmor's packages into dist/: the Debian package (CPack's DEB
# generator, its dependencies found by dpkg-shlibdeps, built with Debian's
# hardening flags), the Windows setup program (CPack's NSIS generator, over
# the program cross-built with the `windows` preset) and the others below.
#
#   scripts/package.sh              the Debian package and the Windows setup
#   scripts/package.sh deb          only the Debian package
#   scripts/package.sh deb-arm64    the Debian package for arm64, cross-built
#                                   on this machine against the arm64
#                                   libraries that multiarch installs
#   scripts/package.sh windows      only the Windows setup program, and the
#                                   program alone (dist/pelmor.exe)
#   scripts/package.sh web          only the page, as a zip of one folder that
#                                   any static host serves
#   scripts/package.sh msi          the Windows program as an MSI package, for
#                                   administrators who deploy software
#   scripts/package.sh source       the source tarball, pelmor-VERSION.tar.gz
#
# Every package is the same, byte for byte, wherever and whenever it is built
# from the same source: the one time that goes into them is the last
# commit's (SOURCE_DATE_EPOCH, unless the caller sets it), or in an unpacked
# source tarball the one its file source-date-epoch records; file times,
# modes, order, the time zone and the locale come from here, not from the
# machine (scripts/check-reproducible.sh proves it). dist/SHA256SUMS lists
# the packages in dist/.
#
# The source tarball of a clone is of HEAD, or of the commit that
# PELMOR_SOURCE_COMMIT names (scripts/check-reproducible.sh names one of the
# working tree's tracked files, made by git stash create).
#
# The builds are the presets package-deb, package-deb-arm64 and
# package-windows (in build-package, build-package-arm64 and
# build-package-windows), or go to the folders named by PELMOR_PACKAGE_BUILD
# (the others get "-arm64" and "-windows").
set -euo pipefail
cd "$(dirname "$0")/.."

# An unpacked source tarball says its time in a file; a clone has it from git.
if [[ -z "${SOURCE_DATE_EPOCH:-}" ]]; then
  if [[ -f source-date-epoch ]]; then
    SOURCE_DATE_EPOCH=$(<source-date-epoch)
  else
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
  fi
fi
export SOURCE_DATE_EPOCH
# Dates are written in UTC (zip and cabinet files hold local times), text is
# sorted and messages are written the same way everywhere, and new files are
# readable by all whatever the caller's umask.
export TZ=UTC LC_ALL=C.UTF-8
umask 022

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

version=$(sed -n 's/^project(Pelmor VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

# A GUID made from a name and what comes on standard input (a name-based
# UUID of SHA-1, version 5's layout).
guid() {
  local hash
  hash=$( (printf '%s\n' "$1" && cat) | sha1sum | cut -c1-32)
  printf '%s-%s-5%s-%x%s-%s\n' "${hash:0:8}" "${hash:8:4}" "${hash:13:3}" \
    $((0x${hash:16:1} & 3 | 8)) "${hash:17:3}" "${hash:20:12}" | tr a-f A-F
}

# The Windows program's build, installed stripped into its folder's stage/,
# as the setup and the MSI install it. Source paths are written relative to
# the source (-ffile-prefix-map, which the Debian packages' flags from
# dpkg-buildflags hold already), and the linker writes no time into the
# program (the toolchain's --no-insert-timestamp). The installed files take
# the source's time, which the MSI's cabinet records.
windows_build() {
  build_preset package-windows "$build-windows" "-DCMAKE_CXX_FLAGS=-ffile-prefix-map=$PWD=."
  rm -rf "$build-windows/stage"
  cmake --install "$build-windows" --prefix "$build-windows/stage" --strip >/dev/null
  find "$build-windows/stage" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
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
      windows_build
      # The program alone, as the setup installs it, to copy anywhere; the
      # setup program last (the line that callers take).
      cp "$build-windows/stage/pelmor.exe" dist/pelmor.exe
      echo dist/pelmor.exe
      pack "$build-windows" NSIS 'pelmor-*-win64-setup.exe'
      ;;
    msi)
      scripts/install-dependencies.sh windows package
      windows_build
      msi=dist/pelmor-$version-x64.msi
      cache=$build-windows/CMakeCache.txt
      # (wixl takes the files' names relative to this folder.)
      icon=$(realpath --relative-to=. "$(sed -n 's/^PELMOR_WINDOWS_ICON:INTERNAL=//p' "$cache")")
      defines=(
        "Version=$(sed -n 's/^PELMOR_WINDOWS_VERSION:INTERNAL=//p' "$cache")"
        "Manufacturer=$(sed -n 's/^set(CPACK_PACKAGE_VENDOR "\(.*\)")$/\1/p' packaging/packaging.cmake)"
        "Homepage=$(sed -n 's/^PELMOR_HOMEPAGE:STRING=//p' "$cache")"
        "Icon=$icon"
        "Stage=$build-windows/stage"
      )
      # The product code changes with the version (so that a newer package
      # is an upgrade), the package code with anything the package holds;
      # both derived, not drawn at random, so that a rebuild gives the same.
      product_code=$(guid "product $version" </dev/null)
      package_code=$(cat packaging/pelmor.wxs "$build-windows/stage/pelmor.exe" "$build-windows/stage/LICENSE.txt" \
        "$icon" <(printf '%s\n' "${defines[@]}") | guid "package $version")
      wixl -a x64 -o "$msi" "${defines[@]/#/--define=}" --define="ProductCode=$product_code" packaging/pelmor.wxs
      # wixl draws the package code at random; msibuild sets it in the
      # summary information, the rest of which it keeps.
      msibuild "$msi" -s "$(msiinfo suminfo "$msi" | sed -n 's/^Subject: //p')" \
        "$(msiinfo suminfo "$msi" | sed -n 's/^Author: //p')" \
        "$(msiinfo suminfo "$msi" | sed -n 's/^Template: //p')" "{$package_code}"
      echo "$msi"
      ;;
    web)
      # The web preset's own build (build-web): the page is the same files.
      scripts/install-dependencies.sh build web
      cmake --preset web >/dev/null
      cmake --build --preset web --target pelmor web_zip_notes >/dev/null
      folder=pelmor-$version-web
      rm -rf build-web/zip "dist/$folder.zip"
      mkdir -p build-web/zip
      cp -r build-web/page "build-web/zip/$folder"
      cp build-web/zip-notes/README.md build-web/zip-notes/LICENSE "build-web/zip/$folder"
      # The zip records each file's time, mode and order: the source's
      # time, modes readable by all (the page's files keep those of the
      # source they are copied from, unpacked under any umask), names in
      # sorted order, and no owner or other extra fields (-X).
      (
        cd build-web/zip
        chmod -R u+rw,go=rX "$folder"
        find "$folder" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
        find "$folder" | sort | zip -qX "$OLDPWD/dist/$folder.zip" -@
      )
      echo "dist/$folder.zip"
      ;;
    source)
      # From the commit, not the working tree, where a clone is; an unpacked
      # tarball makes the same tree again. Either way the files carry the
      # source's time and no owner, in sorted order, with the file that
      # gives an unpacked tree its time; gzip writes no name or time (-n).
      tarball=dist/pelmor-$version.tar.gz
      staging=$(mktemp -d)
      trap 'rm -rf "$staging"' EXIT
      tree=$staging/pelmor-$version
      mkdir "$tree"
      if [[ -f source-date-epoch ]]; then
        tar -c --exclude=./.git --exclude='./build*' --exclude=./dist --exclude=./fuzz-build \
          --exclude=node_modules . | tar -x -C "$tree"
      else
        git archive --format=tar "${PELMOR_SOURCE_COMMIT:-HEAD}" | tar -x -C "$tree"
      fi
      echo "$SOURCE_DATE_EPOCH" >"$tree/source-date-epoch"
      tar -C "$staging" --sort=name --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 --numeric-owner \
        --mode=u+rw,go=rX --format=gnu -c "pelmor-$version" | gzip -9n >"$tarball"
      rm -rf "$staging"
      trap - EXIT
      echo "$tarball"
      ;;
    *)
      echo "usage: package.sh [deb] [deb-arm64] [windows] [msi] [web] [source]" >&2
      exit 2
      ;;
  esac
done

# What a user checks a download against: every package in dist/.
# (Written whole, then renamed: builds side by side each write it.)
sums=$(mktemp dist/.SHA256SUMS.XXXXXX)
(cd dist && find . -maxdepth 1 -type f ! -name SHA256SUMS ! -name '.*' -printf '%P\n' | sort | xargs -r sha256sum) >"$sums"
chmod 644 "$sums"
mv -f "$sums" dist/SHA256SUMS
