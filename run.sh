#!/usr/bin/env bash
# Installs what is missing to build and run Pelmor, builds it and starts it.
#
#   ./run.sh                  on a desktop: starts the program
#   ./run.sh                  without a display (no DISPLAY): runs it on a
#                             private Xvfb, types a = 3.7 and b = 2, presses
#                             Run and records the first seconds of the run,
#                             read back from the window, as an animated GIF
#   ./run.sh --record FILE    records that animation into FILE, display or
#                             not (docs/pelmor.gif is the README's)
#   ./run.sh --web [PORT]     builds the page (WebAssembly) and serves it on
#                             127.0.0.1 (port 8000 unless given) until stopped
set -euo pipefail
cd "$(dirname "$0")"

if [[ "${1:-}" == "--web" ]]; then
  if (($# > 2)); then
    echo "usage: ./run.sh --web [PORT]" >&2
    exit 2
  fi
  scripts/install-dependencies.sh build web
  echo "Building Pelmor's page (the web preset, in build-web)"
  cmake --preset web >/dev/null
  cmake --build --preset web --target pelmor >/dev/null
  echo "Open the address below in a browser; Ctrl+C stops serving."
  exec node window/web/serve_page.mjs build-web/page "${2:-8000}"
fi

build="build-release"
animation=
if [[ "${1:-}" == "--record" ]]; then
  if (($# != 2)); then
    echo "usage: ./run.sh [--record FILE.gif | --web [PORT]]" >&2
    exit 2
  fi
  animation=$2
elif (($# > 0)); then
  echo "usage: ./run.sh [--record FILE.gif | --web [PORT]]" >&2
  exit 2
elif [[ -z "${DISPLAY:-}" ]]; then
  animation=$build/pelmor-run.gif
fi

export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
if [[ -z "$animation" ]]; then
  scripts/install-dependencies.sh build
  echo "Building Pelmor (the release preset, in $build)"
  cmake --preset release >/dev/null
  cmake --build --preset release >/dev/null
  exec "$build/app/pelmor"
fi

# The recording drives the real window through the project's X driver
# (tools/x_drive), built without the tests: it needs Xvfb, XTEST and giflib,
# not the test suite's tools.
seconds=3
scripts/install-dependencies.sh build recording
echo "Building Pelmor and its X driver (the recording preset, in $build)"
cmake --preset recording >/dev/null
cmake --build --preset recording >/dev/null
mkdir -p "$(dirname "$animation")"
tools/x_drive/with_xvfb.sh "$build/bin/x_drive" animation "$build/app/pelmor" 3.7 2 "$seconds" "$animation"

if [[ -z "${DISPLAY:-}" ]]; then
  echo "There is no X display here (DISPLAY is not set), so Pelmor ran on a private Xvfb instead."
fi
echo "Recorded the first $seconds seconds of a run with a = 3.7 and b = 2 as an animation:"
echo "  $(realpath "$animation")"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
echo "To use Pelmor itself, run ./run.sh in a terminal on a desktop (X11), or build its package with"
echo "scripts/package.sh deb, install it with 'apt-get install ./dist/pelmor_${version}_$(dpkg --print-architecture).deb' and"
echo "start Pelmor from the desktop's menu."
