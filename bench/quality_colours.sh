#!/usr/bin/env bash
# The colour quality table: every dithering mode of Monoslate in black, white
# and red (--colours bwr with the red accent 0xC81E1E) beside ImageMagick onto
# exactly the same three colours (-dither FloydSteinberg -remap, and -dither
# None -remap, the nearest colour), on four colour photos of quality.sh cut to
# 360 x 240, scored by colour_score against the colour source: the mean
# CIEDE2000 difference after the blur, lower is closer. The last row is each
# column's mean, and a last line compares the means of Floyd-Steinberg.
#   bench/quality_colours.sh [gamma: perceptual|linear|srgb, default perceptual]
set -euo pipefail
cd "$(dirname "$0")/.."
gamma="${1:-perceptual}"
accent=C81E1E
source bench/quality_common.sh
quality_setup colour_score
"$imagemagick" -size 1x1 xc:'#000000' xc:'#FFFFFF' xc:"#$accent" -append "$work/inks.png"

# Direct binary search (the last mode) makes no colour frames.
unset 'modes[-1]'
header="| Photo |"; rule="|---|"
for m in "${modes[@]}"; do header+=" $m |"; rule+="---|"; done
header+=" IM Floyd-Steinberg | IM nearest |"; rule+="---|---|"
echo "$header"; echo "$rule"
for photo in "${colour_photos[@]}"; do
  name="${photo%.*}"
  colour_photo "$photo" "$work/$name.png"
  row="| $name |"
  for m in "${modes[@]}"; do
    "$cli" convert --colours bwr --accent "0x$accent" --dither "$m" --gamma "$gamma" --preview "$work/$name-$m.png" \
      -o /dev/null "$work/$name.png"
    row+=" $(score_of "$work/$name.png" "$work/$name-$m.png") |"
  done
  "$imagemagick" "$work/$name.png" -dither FloydSteinberg -remap "$work/inks.png" "$work/$name-im-fs.png"
  "$imagemagick" "$work/$name.png" -dither None -remap "$work/inks.png" "$work/$name-im-none.png"
  row+=" $(score_of "$work/$name.png" "$work/$name-im-fs.png") |"
  row+=" $(score_of "$work/$name.png" "$work/$name-im-none.png") |"
  echo "$row"
  echo "$row" >>"$work/rows"
done
column_means "$work/rows"
# Floyd-Steinberg, Monoslate's (the table's third column) against
# ImageMagick's (the last but one).
awk -F'|' '{ ours += $4; theirs += $(NF - 2) }
  END { printf "\nMean CIEDE2000 with floyd-steinberg: Monoslate %.4f, ImageMagick %.4f (%s).\n", ours / NR, theirs / NR,
        ours < theirs ? "Monoslate closer" : "ImageMagick closer" }' "$work/rows"
