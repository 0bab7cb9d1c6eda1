#!/usr/bin/env bash
# The quality table: every dithering mode of Monoslate side by side with
# ImageMagick's Floyd-Steinberg (-dither FloydSteinberg -remap onto black and
# white) and its -ordered-dither o8x8, on ten sample photos of Debian's
# python3-skimage cut to 360 x 240 and made grey, scored by quality_score;
# the last row is each column's mean.
#   bench/quality.sh [gamma: perceptual|linear|srgb, default perceptual]
set -euo pipefail
cd "$(dirname "$0")/.."
gamma="${1:-perceptual}"
source bench/quality_common.sh
quality_setup quality_score
"$imagemagick" -size 1x2 xc:black xc:white -append "$work/bw.png"

header="| Photo |"; rule="|---|"
for m in "${modes[@]}"; do header+=" $m |"; rule+="---|"; done
header+=" IM Floyd-Steinberg | IM o8x8 |"; rule+="---|---|"
echo "$header"; echo "$rule"
for photo in "${grey_photos[@]}"; do
  name="${photo%.*}"
  grey_photo "$photo" "$work/$name.png"
  row="| $name |"
  for m in "${modes[@]}"; do
    "$cli" convert --dither "$m" --gamma "$gamma" --preview "$work/$name-$m.png" -o /dev/null "$work/$name.png"
    row+=" $(score_of "$work/$name.png" "$work/$name-$m.png") |"
  done
  "$imagemagick" "$work/$name.png" -dither FloydSteinberg -remap "$work/bw.png" "$work/$name-im-fs.png"
  "$imagemagick" "$work/$name.png" -ordered-dither o8x8 "$work/$name-im-o8.png"
  row+=" $(score_of "$work/$name.png" "$work/$name-im-fs.png") |"
  row+=" $(score_of "$work/$name.png" "$work/$name-im-o8.png") |"
  echo "$row"
  echo "$row" >>"$work/rows"
done
column_means "$work/rows"
