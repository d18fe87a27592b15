#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the simulation's
# tests, and the GUI tests, each on a private Xvfb.
set -euo pipefail
cd "$(dirname "$0")"

jobs=$(nproc)
scripts/install-dependencies.sh

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build -j"$jobs" --output-on-failure

# The whole suite again, GUI tests included, built with AddressSanitizer and
# UndefinedBehaviorSanitizer: any report fails a test.
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan_suppressions.txt:print_suppressions=0"
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DPELMOR_SANITIZE=ON >/dev/null
cmake --build build-sanitize -j"$jobs"
ctest --test-dir build-sanitize -j"$jobs" --output-on-failure

# Number reading under libFuzzer: replay the corpus, then a minute of fuzzing.
tests/fuzz/run_fuzz.sh 60
