#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the simulation's
# tests, the GUI tests (each on a private Xvfb), the check that the dependency
# list is complete, the packages and ./run.sh without a display, then the
# suite again under the sanitizers, and the fuzzer.
set -euo pipefail
cd "$(dirname "$0")"

jobs=$(nproc)
# The groups of scripts/install-dependencies.sh these tests need.
groups=(build test package windows)
scripts/install-dependencies.sh "${groups[@]}"

configure=(-DPELMOR_BUILD_TESTS=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${configure[@]}" >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build -j"$jobs" --output-on-failure

# The Windows program, cross-built with mingw-w64 (the windows preset): the
# core's tests under Wine, then the GUI tests driving pelmor.exe under Wine,
# each on a private Xvfb with a Wine prefix of its own.
cmake --preset windows -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build --preset windows
ctest --preset windows
cmake --preset wine-gui -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build --preset wine-gui
ctest --preset wine-gui

# The packages as a user meets them: the Debian package built by
# scripts/package.sh, checked by Debian's tools, installed, started, quit and
# purged; the Windows setup installed silently under Wine, the program
# started and quit, then uninstalled; and ./run.sh without a display, which
# records a run instead.
deb=$(scripts/package.sh deb | tail -n1)
tests/packaging/check_deb.sh "$deb" build/tests/gui/x_drive
if [[ -d window/win32 ]]; then
  setup=$(scripts/package.sh windows | tail -n1)
  tests/packaging/check_windows_setup.sh "$setup" build/tests/gui/x_drive
else
  echo "SKIPPED: the Windows setup (no Windows front end in window/win32 yet)"
fi
tests/packaging/check_headless_run.sh .

# The whole suite again, GUI tests included, built with AddressSanitizer and
# UndefinedBehaviorSanitizer: any report fails a test. A report exits with 86,
# a status of its own, so that it can never pass for the program's failure
# status (1) that some tests expect.
export ASAN_OPTIONS=detect_leaks=1:exitcode=86
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan_suppressions.txt:print_suppressions=0:exitcode=86"
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:exitcode=86
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DPELMOR_SANITIZE=ON "${configure[@]}" >/dev/null
cmake --build build-sanitize -j"$jobs"
ctest --test-dir build-sanitize -j"$jobs" --output-on-failure

# Number reading under libFuzzer: replay the corpus, then a minute of fuzzing.
tests/fuzz/run_fuzz.sh 60
