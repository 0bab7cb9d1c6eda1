#!/usr/bin/env bash
# Draws docs/dithering.png, the README's side-by-side picture: one photo
# (the astronaut of Debian's python3-skimage, a NASA photo in the public
# domain) converted by monoslate-cli with no dithering, Floyd-Steinberg,
# Atkinson, blue noise, Sierra Lite and direct binary search, each frame
# shown at its own size.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh python3-skimage imagemagick
cmake --preset default >/dev/null
cmake --build --preset default --target monoslate-cli >/dev/null
cli="$PWD/build/default/cli/monoslate-cli"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
convert /usr/lib/python3/dist-packages/skimage/data/astronaut.png -resize '360x240^' -gravity center \
  -extent 360x240 "$work/photo.png"
panels=()
for mode in none floyd-steinberg atkinson blue-noise sierra-lite dbs; do
  "$cli" convert --dither "$mode" --preview "$work/$mode.png" -o /dev/null "$work/photo.png"
  panels+=(-label "--dither $mode" "$work/$mode.png")
done
montage "${panels[@]}" -tile 3x2 -geometry +8+8 -font DejaVu-Sans -pointsize 15 -background white docs/dithering.png
optipng -quiet -o5 docs/dithering.png 2>/dev/null || true
echo "docs/dithering.png"
