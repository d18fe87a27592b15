#!/usr/bin/env bash
# Checks that the GUI suites never fail by chance while other work shares
# the machine: the desktop program's suite (the dev preset) and the Windows
# program's under Wine (wine-gui), for several rounds, each round as two
# copies started together (as two runs of ./test.sh, or a run and
# scripts/fresh-debian.sh, share one machine). Every failure is reported.
#
#   scripts/check-side-by-side.sh [--rounds N] [--busy]
#
#   --rounds N   rounds to run (5 without it)
#   --busy       a busy process per core beside the two copies too
#
# Not part of ./test.sh: a round takes about eight minutes on two cores, and
# some fifteen with --busy. The presets are configured and built first; what
# they need is installed by ./test.sh (run it once before). Each round's
# result is printed as it ends, and at the end every failed test with its
# round and copy; each copy's output stays in the folder named at the end.
# Status 0 when every copy of every round passed, 1 otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=5
busy=no
while (($# > 0)); do
  case "$1" in
    --rounds) rounds=$2; shift 2 ;;
    --busy) busy=yes; shift ;;
    *)
      echo "usage: scripts/check-side-by-side.sh [--rounds N] [--busy]" >&2
      exit 2
      ;;
  esac
done

for preset in dev windows wine-gui; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" >/dev/null
done

logs=$(mktemp -d "${TMPDIR:-/tmp}/pelmor-side-by-side.XXXXXX")
busy_pids=()
stop_busy() {
  if ((${#busy_pids[@]} > 0)); then
    kill "${busy_pids[@]}" 2>/dev/null || true
    wait "${busy_pids[@]}" 2>/dev/null || true
  fi
  busy_pids=()
}
copy_pids=()
stop_all() {
  stop_busy
  ((${#copy_pids[@]} == 0)) || kill -- "${copy_pids[@]/#/-}" 2>/dev/null || true
}
trap stop_all EXIT

# One copy: both suites one after the other, as ./test.sh runs them, each
# to the end whatever the other gave.
run_copy() {
  local log=$1 preset
  for preset in dev wine-gui; do
    echo "== ctest --preset $preset"
    ctest --preset "$preset" --output-on-failure || true
  done >"$log" 2>&1
}

# The failed tests in a copy's output: ctest's closing list, "  12 - name (Failed)".
failures_in() {
  sed -n 's/^[[:space:]]*[0-9]\+ - \(.*\) (\(.*\))$/\1 (\2)/p' "$1"
}

failed=0
summary=()
for round in $(seq 1 "$rounds"); do
  started=$SECONDS
  if [[ "$busy" == yes ]]; then
    for _ in $(seq 1 "$(nproc)"); do
      (while :; do :; done) &
      busy_pids+=($!)
    done
  fi
  copy_pids=()
  for copy in a b; do
    # Each copy in a process group of its own, so that an interrupted check
    # ends everything it started.
    set -m
    run_copy "$logs/round$round-$copy.log" &
    copy_pids+=($!)
    set +m
  done
  wait "${copy_pids[@]}"
  copy_pids=()
  stop_busy
  round_failures=0
  for copy in a b; do
    while IFS= read -r test; do
      [[ -n "$test" ]] || continue
      summary+=("round $round, copy $copy: $test")
      round_failures=$((round_failures + 1))
    done < <(failures_in "$logs/round$round-$copy.log")
    # A copy whose suites did not run to their summary counts as failed.
    if (($(grep -c "tests passed" "$logs/round$round-$copy.log") != 2)); then
      summary+=("round $round, copy $copy: a suite did not run to its end")
      round_failures=$((round_failures + 1))
    fi
  done
  failed=$((failed + round_failures))
  echo "round $round of $rounds: $round_failures failed in $((SECONDS - started)) s"
done

echo "the copies' output: $logs"
if ((failed == 0)); then
  echo "every test passed in each of the $((rounds * 2)) copies"
  exit 0
fi
printf '%s\n' "${summary[@]}"
exit 1
