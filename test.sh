#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the simulation's
# tests, the GUI tests (each on a private Xvfb), the Windows program's under
# Wine, the arm64 program's core and a glance at its window under qemu-user,
# the page's in Chromium and Firefox, the checks of the dependency
# list and of the install step, the packages and ./run.sh without a display,
# then the suite again under the sanitizers, and the fuzzer. Each build is a
# preset of CMakePresets.json; `cmake --workflow --preset NAME` runs any one
# suite by hand (or `cmake --preset NAME`, `cmake --build --preset NAME` and
# `ctest --preset NAME`, a step at a time).
#
# On an arm64 machine the dev suite is the arm64 program's own, run natively;
# what needs an amd64 machine (the Windows program under Wine, the arm64
# cross-build) is skipped there, each with one line that says why.
set -euo pipefail
cd "$(dirname "$0")"

export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}
machine=$(dpkg --print-architecture)
# fresh too, though nothing here runs scripts/fresh-debian.sh: the dependency
# test checks that every program a script runs comes from a listed package.
# arm64 is the cross-build's group, for the other machines.
if [[ "$machine" == arm64 ]]; then
  scripts/install-dependencies.sh build test bench package windows web fresh
else
  scripts/install-dependencies.sh build test bench package windows web fresh arm64
fi

skipped() {
  echo "test.sh: skipped on $machine: $*"
}
# Wine on arm64 runs Windows programs for ARM, not the x86-64 pelmor.exe.
wine_runs_windows_program() {
  [[ "$machine" == amd64 ]]
}

# The program and the whole suite, one preset after another: a suite is a
# workflow preset of CMakePresets.json (configure, build, test, each the
# preset of its name); build configures and builds only.
build() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1"
}
# Each suite's time is printed, so that a slow step shows in CI's log.
suite() {
  local started=$SECONDS
  cmake --workflow --preset "$1"
  echo "test.sh: $1 built and tested in $((SECONDS - started)) s ($SECONDS s so far)"
}

suite dev
# Format, clang-tidy over the dev build, shellcheck: each clean.
scripts/check-static.sh build
# The Linux loop's benchmarks, built (not run: bench/run.sh measures), so
# that they keep up with the code they measure.
build bench

# The Windows program, cross-built with mingw-w64: the core's tests under
# Wine, then the GUI tests driving pelmor.exe under Wine, each on a private
# Xvfb with a Wine prefix of its own.
if wine_runs_windows_program; then
  suite windows
  suite wine-gui
else
  build windows
  skipped "the Windows program's tests under Wine (presets windows and wine-gui; the program is built all the same):" \
    "Wine on arm64 runs Windows programs for ARM, not the x86-64 pelmor.exe"
fi

# The program cross-built for arm64: the core's suites under qemu-user, and
# the emulated program checked at a glance on a private Xvfb by the dev
# build's X driver.
if [[ "$machine" == arm64 ]]; then
  skipped "the arm64 cross-build and its tests under qemu-user (preset arm64):" \
    "the dev suite above ran the arm64 program natively"
else
  suite arm64
fi

# The page, compiled to WebAssembly: the core's tests under node, then the
# page's scenarios in headless Chromium and headless Firefox ESR.
suite web

# The packages as a user meets them: the Debian package built by
# scripts/package.sh, checked by Debian's tools, installed, started, quit and
# purged; the Windows setup installed silently under Wine, the program
# started and quit, then uninstalled; and ./run.sh without a display, which
# records a run instead.
deb=$(scripts/package.sh deb | tail -n1)
tests/packaging/check_deb.sh "$deb" build/bin/x_drive
# The arm64 package, cross-built: on this machine, Debian's tools, its
# program's processor and its dependencies (installing it needs arm64).
if [[ "$machine" == arm64 ]]; then
  skipped "the cross-built arm64 package: the package above is this machine's own, installed and run"
else
  deb_arm64=$(scripts/package.sh deb-arm64 | tail -n1)
  tests/packaging/check_deb.sh "$deb_arm64" build/bin/x_drive
fi
setup=$(scripts/package.sh windows | tail -n1)
if wine_runs_windows_program; then
  tests/packaging/check_windows_setup.sh "$setup" build/bin/x_drive
else
  skipped "installing and starting the Windows setup ($setup, built all the same) under Wine:" \
    "Wine on arm64 runs Windows programs for ARM, not x86-64 ones"
fi
# The MSI, as administrators deploy it: installed, started, replaced by a
# newer version and removed, silently, under Wine. Then every package built
# again from the source tarball elsewhere, compared byte for byte.
msi=$(scripts/package.sh msi | tail -n1)
if wine_runs_windows_program; then
  tests/packaging/check_windows_msi.sh "$msi" build/bin/x_drive
else
  skipped "installing and starting the MSI ($msi, built all the same) under Wine:" \
    "Wine on arm64 runs Windows programs for ARM, not x86-64 ones"
fi
started=$SECONDS
scripts/check-reproducible.sh "$deb" ${deb_arm64:+"$deb_arm64"} "$setup" dist/pelmor.exe "$msi" \
  "$(scripts/package.sh web | tail -n1)"
echo "test.sh: the packages built again and compared in $((SECONDS - started)) s ($SECONDS s so far)"
tests/packaging/check_headless_run.sh .

# The whole suite again, GUI tests included, built with AddressSanitizer and
# UndefinedBehaviorSanitizer: any report fails a test (the preset's test
# environment gives a report a status of its own, 86).
suite sanitize

# Number reading under libFuzzer: replay the corpus, then a minute of fuzzing.
tests/fuzz/run_fuzz.sh 60
echo "test.sh: every test passed in $SECONDS s"
