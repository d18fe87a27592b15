#!/usr/bin/env bash
# Checks ./run.sh without a display: it exits 0 having written an animated
# GIF of the window, under 2 MB, to the place it prints, and says how to run
# the program on a desktop. Also checks that the README's animation, made the
# same way, is a GIF of the window under 2 MB.
#
#   check_headless_run.sh SOURCE_DIR
set -euo pipefail

if (($# != 1)); then
  echo "usage: check_headless_run.sh SOURCE_DIR" >&2
  exit 2
fi
source_dir=$(realpath "$1")
limit=$((2 * 1024 * 1024))
output=$(mktemp)
trap 'rm -f "$output"' EXIT

fail() {
  echo "check_headless_run: FAIL: $*" >&2
  exit 1
}

# A GIF of the whole window (667 x 564) with more than one frame: a frame
# starts with an image separator after its graphic control extension.
check_gif() {
  local path=$1 kind frames
  kind=$(file -b "$path")
  [[ "$kind" == "GIF image data, version 89a, 667 x 564" ]] || fail "$path is not a GIF of the window: $kind"
  (($(stat -c %s "$path") < limit)) || fail "$path is not under 2 MB: $(stat -c %s "$path") bytes"
  frames=$(LC_ALL=C grep -oaP '\x21\xf9\x04' "$path" | wc -l)
  ((frames > 1)) || fail "$path holds no animation"
}

status=0
(
  unset DISPLAY
  "$source_dir/run.sh"
) >"$output" 2>&1 || status=$?
cat "$output"
((status == 0)) || fail "./run.sh without a display exited with $status"
animation=$(sed -n 's/^  \(\/.*\.gif\)$/\1/p' "$output")
[[ -n "$animation" && -f "$animation" ]] || fail "./run.sh printed no animation that exists"
check_gif "$animation"
grep -q "run ./run.sh in a terminal on a desktop" "$output" || fail "./run.sh did not say how to run the program"

check_gif "$source_dir/docs/pelmor.gif"
echo "check_headless_run: ./run.sh recorded $animation ($(stat -c %s "$animation") bytes); docs/pelmor.gif is $(stat -c %s "$source_dir/docs/pelmor.gif") bytes"
