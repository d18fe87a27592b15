#!/usr/bin/env bash
# Installs what is missing to build and run Pelmor, builds it and starts it.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-dependencies.sh build
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DPELMOR_BUILD_TESTS=OFF >/dev/null
cmake --build build-release -j"$(nproc)" >/dev/null

if [[ -z "${DISPLAY:-}" ]]; then
  echo "Pelmor needs an X display: run it on a desktop, or start one with 'Xvfb :1 & export DISPLAY=:1'." >&2
  exit 1
fi
exec build-release/app/pelmor
