#!/usr/bin/env bash
# Builds the number-reading fuzz target with clang and libFuzzer, replays its
# corpus, then fuzzes for a bounded time (seconds, default 60).
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-60}

mkdir -p build-fuzz
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  -Isimulation tests/fuzz/number_reading_fuzz.cpp simulation/number_reading.cpp \
  -o build-fuzz/number_reading_fuzz

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Replay the stored corpus, then fuzz from it into a scratch folder.
build-fuzz/number_reading_fuzz -runs=0 tests/fuzz/corpus
build-fuzz/number_reading_fuzz -max_total_time="$seconds" -max_len=512 -print_final_stats=1 \
  "$work" tests/fuzz/corpus 2>&1 | tail -n 15
