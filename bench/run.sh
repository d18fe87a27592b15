#!/usr/bin/env bash
# Builds in release mode and prints the loop's figures, measured in one run
# on a private Xvfb.
#
# Every part has a time limit. A part that does not finish within it is
# stopped, with every process it started (its X server, Wine, browser and
# node included): each part runs with a mark in its environment, which all
# its descendants inherit, and whatever still carries the mark when the part
# ends is ended. The output then names the part, and the bench goes on with
# the parts that do not need it. The total time is printed last.
set -euo pipefail
cd "$(dirname "$0")/.."

# Limits in seconds. A build's is for building everything from scratch on a
# loaded two-core machine; a measuring part's is several times what it takes
# on a quiet one.
readonly install_limit=1200 build_limit=1800 linux_limit=300 windows_limit=300 web_limit=300 core_limit=180
unfinished=()

# Ends every process whose environment carries `mark`: asked first, then
# forced a few seconds later.
end_marked() {
  local mark=$1 signal pids
  for signal in TERM KILL; do
    pids=$(grep -lsxz "PELMOR_BENCH_PART=$mark" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3 || true)
    [[ -z "$pids" ]] && return 0
    # shellcheck disable=SC2086  # one word per process id
    kill -s "$signal" $pids 2>/dev/null || true
    for _ in $(seq 1 50); do
      pids=$(grep -lsxz "PELMOR_BENCH_PART=$mark" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3 || true)
      [[ -z "$pids" ]] && return 0
      sleep 0.1
    done
  done
}

# part NAME LIMIT COMMAND [ARGUMENT...]: runs the command, its output on
# standard output, for at most LIMIT seconds; ends whatever it started and
# left behind; on failure says so on standard error and returns its status.
part() {
  local name=$1 limit=$2 mark status=0 start=$SECONDS
  shift 2
  mark="$$-$name-$RANDOM"
  # timeout signals its own process group; a process that leaves the group
  # (a browser, Wine's server) is found by the mark.
  PELMOR_BENCH_PART=$mark timeout --kill-after=10 "$limit" "$@" || status=$?
  end_marked "$mark"
  if ((status == 124 || status == 137)); then
    echo "bench/run.sh: $name did not finish within $limit s; stopped with every process it started" >&2
  elif ((status != 0)); then
    echo "bench/run.sh: $name failed (status $status) after $((SECONDS - start)) s" >&2
  fi
  return "$status"
}

# Notes a part that did not give its figures.
missed() { unfinished+=("$1"); }

report_total() {
  if ((${#unfinished[@]} > 0)); then
    echo "| parts that did not finish | ${unfinished[*]} |"
  fi
  echo "| bench total time | $SECONDS s |"
}
trap report_total EXIT

part "installing the dependencies" $install_limit \
  scripts/install-dependencies.sh build test bench windows web >/dev/null
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

value_of() { awk -F'|' -v row="$2" 'index($2, row) { split($3, words, " "); print words[1] }' <<<"$1"; }

# The Linux program's loop: (a) the core, beside the reference loop (r).
linux=
if part "the Linux build" $build_limit bash -c \
  'cmake --preset bench >/dev/null && cmake --build --preset bench >/dev/null'; then
  # Large enough for the window at scale 2 (1334 x 1128).
  if linux=$(part "the Linux loop (loop_bench)" $linux_limit \
    tools/x_drive/with_xvfb.sh --screen 1600x1200x24 build-bench/bench/loop_bench); then
    echo "$linux"
  else
    missed "loop_bench"
  fi
else
  missed "loop_bench"
fi

# The Windows program's loop, cross-built in release mode and run under Wine
# on a private Xvfb, in the same run, beside the Linux core loop (a). The
# Wine prefix is made with the build: the first one takes minutes.
if part "the Windows build" $build_limit bash -c \
  'cmake --preset bench-windows >/dev/null && cmake --build --preset bench-windows >/dev/null &&
   tests/wine/wine_prefix.sh ensure build-bench-windows/wine >/dev/null' &&
  windows=$(part "the Windows loop under Wine (win32_loop_bench)" $windows_limit \
    tests/wine/with_wine_display.sh build-bench-windows/wine \
    /usr/lib/wine/wine64 build-bench-windows/bench/win32_loop_bench.exe | tr -d '\r'); then
  echo "$windows"
  if [[ -n "$linux" ]]; then
    awk -v w="$(value_of "$windows" "(w-a)")" -v l="$(value_of "$linux" "(a) core loop")" \
      'BEGIN { printf "| ratio w-a/a, Windows core loop under Wine to Linux core loop | %.2f |\n", w / l }'
  fi
else
  missed "win32_loop_bench"
fi

# The page's loop in headless Chromium (WebAssembly, in build-bench-web), with
# the tests' pinned browser driver, beside the Linux core loop (a).
if part "the page's build" $build_limit bash -c \
  'cmake --preset web >/dev/null && cmake --build --preset web --target page_test_modules >/dev/null &&
   cmake --preset bench-web >/dev/null && cmake --build --preset bench-web >/dev/null' &&
  web=$(part "the page's loop in Chromium (web_loop_bench)" $web_limit \
    node bench/web_loop_bench.mjs build-bench-web/bench-page build-web/tests/web/page/node_modules |
    grep -E '^\| (\(p-|ratio p-)'); then
  echo "$web"
  if [[ -n "$linux" ]]; then
    awk -v wa="$(value_of "$web" "(p-a)")" -v wb="$(value_of "$web" "(p-b)")" -v l="$(value_of "$linux" "(a) core loop")" \
      'BEGIN { printf "| ratio p-a/a, core loop in Chromium to Linux core loop | %.2f |\n", wa / l
               printf "| ratio p-b/a, page loop in Chromium to Linux core loop | %.2f |\n", wb / l }'
  fi
else
  missed "web_loop_bench"
fi

if [[ "${1:-}" == "--core" ]]; then
  part "the core's microbenchmarks (core_benchmark)" $core_limit \
    build-bench/bench/core_benchmark --benchmark_repetitions=5 --benchmark_report_aggregates_only=true ||
    missed "core_benchmark"
fi
((${#unfinished[@]} == 0))
