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
