#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the simulation's
# tests, the GUI tests (each on a private Xvfb), the check that the dependency
# list is complete, then all of it again under the sanitizers, and the fuzzer.
set -euo pipefail
cd "$(dirname "$0")"

jobs=$(nproc)
# The groups of scripts/install-dependencies.sh these tests need. The Windows
# build and the packages join here (windows, package) when their checks do.
groups=(build test)
scripts/install-dependencies.sh "${groups[@]}"

configure=(-DPELMOR_BUILD_TESTS=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${configure[@]}" >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build -j"$jobs" --output-on-failure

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
