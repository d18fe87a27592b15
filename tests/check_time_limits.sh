#!/usr/bin/env bash
# Fails unless every test of a build folder has a time limit of its own
# (TIMEOUT), so that none can run on until CTest's default of 25 minutes or
# until memory runs out. Lists those that have none.
#
#   check_time_limits.sh BUILD_FOLDER
set -euo pipefail
build=$1
listing=$(ctest --test-dir "$build" --show-only=json-v1)
count=$(jq '.tests | length' <<<"$listing")
if ((count == 0)); then
  echo "no tests found in $build" >&2
  exit 1
fi
limited='[.properties[]? | select(.name == "TIMEOUT" and .value > 0)] | length > 0'
unlimited=$(jq -r ".tests[] | select(($limited) | not) | .name" <<<"$listing")
if [[ -n "$unlimited" ]]; then
  echo "tests without a time limit (TIMEOUT):" >&2
  echo "$unlimited" >&2
  exit 1
fi
echo "all $count tests have a time limit"
