#!/usr/bin/env bash
# Runs a command on a private Xvfb display of its own, stopped afterwards.
set -euo pipefail

number_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$number_file" 2>/dev/null &
xvfb_pid=$!
cleanup() {
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  rm -f "$number_file"
}
trap cleanup EXIT

for _ in $(seq 1 200); do
  [[ -s "$number_file" ]] && break
  if ! kill -0 "$xvfb_pid" 2>/dev/null; then
    echo "Xvfb did not start" >&2
    exit 1
  fi
  sleep 0.05
done
if [[ ! -s "$number_file" ]]; then
  echo "Xvfb gave no display number" >&2
  exit 1
fi

export DISPLAY=":$(head -n1 "$number_file")"
"$@"
