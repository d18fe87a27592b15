#!/usr/bin/env bash
# Takes the README's screenshot under a private Xvfb: a = 3.7, b = 2, after a
# few seconds of a run. Writes docs/screenshot.png.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-dependencies.sh build test
cmake -S . -B build -DPELMOR_BUILD_TESTS=ON >/dev/null
cmake --build build -j"$(nproc)" --target pelmor x_drive >/dev/null
tests/gui/with_xvfb.sh build/tests/gui/x_drive screenshot build/app/pelmor 3.7 2 3 docs/screenshot.png
echo "wrote docs/screenshot.png"
