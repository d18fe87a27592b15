#!/usr/bin/env bash
# Builds in release mode and prints the loop's figures, measured in one run
# on a private Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-dependencies.sh build test bench windows web
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
cmake --preset bench >/dev/null
cmake --build --preset bench >/dev/null
# Large enough for the window at scale 2 (1334 x 1128).
linux=$(tests/gui/with_xvfb.sh --screen 1600x1200x24 build-bench/bench/loop_bench)
echo "$linux"

# The Windows program's loop, cross-built in release mode and run under Wine
# on a private Xvfb, in the same run, beside the Linux core loop (a).
cmake --preset bench-windows >/dev/null
cmake --build --preset bench-windows >/dev/null
windows=$(tests/wine/with_wine_display.sh build-bench-windows/wine \
  /usr/lib/wine/wine64 build-bench-windows/bench/win32_loop_bench.exe | tr -d '\r')
echo "$windows"
value_of() { awk -F'|' -v row="$2" 'index($2, row) { split($3, words, " "); print words[1] }' <<<"$1"; }
awk -v w="$(value_of "$windows" "(w-a)")" -v l="$(value_of "$linux" "(a) core loop")" \
  'BEGIN { printf "| ratio w-a/a, Windows core loop under Wine to Linux core loop | %.2f |\n", w / l }'

# The page's loop in headless Chromium (WebAssembly, in build-bench-web), with
# the tests' pinned browser driver, beside the Linux core loop (a).
cmake --preset web >/dev/null
cmake --build --preset web --target page_test_modules >/dev/null
cmake --preset bench-web >/dev/null
cmake --build --preset bench-web >/dev/null
web=$(node bench/web_loop_bench.mjs build-bench-web/bench-page build-web/tests/web/page/node_modules |
  grep -E '^\| (\(p-|ratio p-)')
echo "$web"
awk -v wa="$(value_of "$web" "(p-a)")" -v wb="$(value_of "$web" "(p-b)")" -v l="$(value_of "$linux" "(a) core loop")" \
  'BEGIN { printf "| ratio p-a/a, core loop in Chromium to Linux core loop | %.2f |\n", wa / l
           printf "| ratio p-b/a, page loop in Chromium to Linux core loop | %.2f |\n", wb / l }'
if [[ "${1:-}" == "--core" ]]; then
  build-bench/bench/core_benchmark --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
fi
