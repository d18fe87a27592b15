#!/usr/bin/env bash
# Takes the README's screenshot under a private Xvfb: a = 3.7, b = 2, after a
# few seconds of a run. Writes docs/screenshot.png.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-dependencies.sh build recording
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
cmake --preset recording >/dev/null
cmake --build --preset recording >/dev/null
tools/x_drive/with_xvfb.sh build-release/bin/x_drive screenshot build-release/app/pelmor 3.7 2 3 docs/screenshot.png
echo "wrote docs/screenshot.png"
