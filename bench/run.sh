#!/usr/bin/env bash
# Builds in release mode and prints the loop's figures, measured in one run
# on a private Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-dependencies.sh build test bench
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DPELMOR_BUILD_TESTS=ON -DPELMOR_BUILD_BENCH=ON >/dev/null
cmake --build build-bench -j"$(nproc)" --target loop_bench core_benchmark >/dev/null
# Large enough for the window at scale 2 (1334 x 1128).
tests/gui/with_xvfb.sh --screen 1600x1200x24 build-bench/bench/loop_bench
if [[ "${1:-}" == "--core" ]]; then
  build-bench/bench/core_benchmark --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
fi
