#!/usr/bin/env bash
# Draws the icon on white into a 24-bit BMP, the only kind of picture the
# setup program's pages take: the welcome and finish pages' side picture, the
# other pages' header.
#
#   setup_bitmap.sh ICON.svg WIDTH HEIGHT ICON_SIZE LEFT TOP OUTPUT.bmp
set -euo pipefail
if (($# != 7)); then
  echo "usage: setup_bitmap.sh ICON.svg WIDTH HEIGHT ICON_SIZE LEFT TOP OUTPUT.bmp" >&2
  exit 2
fi
mkdir -p "$(dirname "$7")"
rsvg-convert --page-width "$2" --page-height "$3" --width "$4" --height "$4" --left "$5" --top "$6" \
  --background-color white "$1" | pngtopnm -quiet -mix -background white | ppmtobmp -quiet -bpp 24 >"$7"
