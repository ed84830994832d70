#!/usr/bin/env bash
# Draws the stand-in host's app-wall icons and link logo with ImageMagick (run from this folder).
set -euo pipefail
cd "$(dirname "$0")"
out=web/icons
mkdir -p "$out"

tile() {  # tile <file> <background> <drawing...>
  local file=$1 bg=$2
  shift 2
  convert -size 96x96 xc:none -fill "$bg" -draw "roundrectangle 2,2 93,93 22,22" "$@" -depth 8 -strip "$out/$file"
}

tile star.png '#F7A8B8' -fill '#FFF3B0' -stroke '#E9A23B' -strokewidth 3 \
  -draw "polygon 48,14 57,38 83,38 62,54 70,80 48,64 26,80 34,54 13,38 39,38"
tile heart.png '#9AD0EC' -fill '#FF7A9A' -stroke '#E0557A' -strokewidth 2 \
  -draw "path 'M 48,78 C 18,58 14,36 28,26 C 38,19 46,25 48,32 C 50,25 58,19 68,26 C 82,36 78,58 48,78 Z'"
tile sun.png '#B5E48C' -stroke '#F4A300' -strokewidth 5 \
  -draw "line 48,10 48,24" -draw "line 48,72 48,86" -draw "line 10,48 24,48" -draw "line 72,48 86,48" \
  -draw "line 21,21 31,31" -draw "line 65,65 75,75" -draw "line 75,21 65,31" -draw "line 21,75 31,65" \
  -fill '#FFD23F' -strokewidth 3 -draw "circle 48,48 48,30"
tile flower.png '#FFD166' -fill '#FFFFFF' -stroke '#F2A7C3' -strokewidth 2 \
  -draw "circle 48,28 48,14" -draw "circle 48,68 48,54" -draw "circle 28,48 14,48" -draw "circle 68,48 82,48" \
  -fill '#F28C28' -stroke none -draw "circle 48,48 48,38"
tile fish.png '#CDB4DB' -fill '#FF9F68' -stroke '#E0703A' -strokewidth 2 \
  -draw "ellipse 44,48 24,16 0,360" -draw "polygon 66,48 86,32 86,64" \
  -fill '#3B2F4A' -stroke none -draw "circle 32,44 32,40"

convert -size 160x64 xc:none -fill '#FFF1C9' -stroke '#F2C46D' -strokewidth 3 \
  -draw "roundrectangle 2,2 157,61 28,28" -fill '#F7A8B8' -stroke '#E9A23B' -strokewidth 2 \
  -draw "polygon 32,14 38,28 53,28 41,37 46,51 32,43 18,51 23,37 11,28 26,28" \
  -fill '#86CFAE' -stroke none -draw "circle 80,32 80,18" -fill '#9AD0EC' -draw "circle 122,32 122,18" \
  -depth 8 -strip web/logo.png
