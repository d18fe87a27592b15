#!/usr/bin/env bash
# Runs a command on a private Xvfb display of its own, stopped afterwards.
#
#   with_xvfb.sh [--screen WIDTHxHEIGHTxDEPTH]... [--default-screen N] COMMAND [ARGUMENT...]
#
# Each --screen adds an X screen (screen 0 first); without one, a single
# 1280x1024 screen of depth 24. The command runs on screen 0 unless another
# is named.
set -euo pipefail

screens=()
default_screen=0
while [[ "${1:-}" == --screen || "${1:-}" == --default-screen ]]; do
  if [[ "$1" == --screen ]]; then screens+=(-screen "${#screens[@]}" "$2"); else default_screen=$2; fi
  shift 2
done
# (-screen N GEOMETRY takes three words; renumber them 0, 1, ...)
if ((${#screens[@]} == 0)); then
  screens=(-screen 0 1280x1024x24)
else
  numbered=()
  for ((i = 0; i < ${#screens[@]}; i += 3)); do numbered+=(-screen "$((i / 3))" "${screens[i + 2]}"); done
  screens=("${numbered[@]}")
fi

number_file=$(mktemp)
Xvfb -displayfd 3 "${screens[@]}" -nolisten tcp -noreset 3>"$number_file" 2>/dev/null &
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

export DISPLAY=":$(head -n1 "$number_file").$default_screen"
"$@"
