#!/usr/bin/env bash
# Builds the number-reading fuzz target with clang and libFuzzer, replays its
# corpus, then fuzzes for a bounded time (seconds, default 60). The fuzzer's
# whole output goes to build-fuzz/replay.log and build-fuzz/fuzz.log: on
# success only the final figures are printed; on a failure the whole log, with
# the crash's stack trace, and the input that crashed is kept in build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-60}

mkdir -p build-fuzz
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  -Isimulation -isystem /usr/include/fast_float tests/fuzz/number_reading_fuzz.cpp simulation/number_reading.cpp \
  -o build-fuzz/number_reading_fuzz

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { # LOG STATUS
  cat "$1"
  echo "run_fuzz.sh: the fuzzer failed with status $2; its whole log is $1" >&2
  grep -h 'Test unit written to' "$1" >&2 || true
  exit "$2"
}

# Replay the stored corpus, then fuzz from it into a scratch folder.
status=0
build-fuzz/number_reading_fuzz -artifact_prefix=build-fuzz/ -runs=0 tests/fuzz/corpus \
  >build-fuzz/replay.log 2>&1 || status=$?
((status == 0)) || fail build-fuzz/replay.log "$status"
echo "corpus replayed: $(find tests/fuzz/corpus -type f | wc -l) inputs"

build-fuzz/number_reading_fuzz -artifact_prefix=build-fuzz/ -max_total_time="$seconds" -max_len=512 \
  -print_final_stats=1 "$work" tests/fuzz/corpus >build-fuzz/fuzz.log 2>&1 || status=$?
((status == 0)) || fail build-fuzz/fuzz.log "$status"
grep -E '^(Done [0-9]+ runs|stat::)' build-fuzz/fuzz.log
