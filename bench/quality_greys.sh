#!/usr/bin/env bash
# The four-grey quality table: every dithering mode of Monoslate in four greys
# (--depth 2: black, 85, 170, white) beside its black-and-white Sierra Lite
# and ImageMagick onto the same four greys (-dither FloydSteinberg -remap, and
# -ordered-dither o8x8,4), on the photos of quality.sh, scored by
# quality_score against the grey source; the last row is each column's mean.
# A last line names the photos, if any, where four greys with Floyd-Steinberg
# score no higher than black and white with Sierra Lite.
#   bench/quality_greys.sh [gamma: perceptual|linear|srgb, default perceptual]
set -euo pipefail
cd "$(dirname "$0")/.."
gamma="${1:-perceptual}"
source bench/quality_common.sh
quality_setup quality_score
"$imagemagick" -size 1x1 xc:'#000000' xc:'#555555' xc:'#AAAAAA' xc:'#FFFFFF' -append "$work/greys.png"

header="| Photo | 1 bit sierra-lite |"; rule="|---|---|"
for m in "${modes[@]}"; do header+=" $m |"; rule+="---|"; done
header+=" IM Floyd-Steinberg | IM o8x8,4 |"; rule+="---|---|"
echo "$header"; echo "$rule"
behind=()
for photo in "${grey_photos[@]}"; do
  name="${photo%.*}"
  grey_photo "$photo" "$work/$name.png"
  "$cli" convert --dither sierra-lite --gamma "$gamma" --preview "$work/$name-1.png" -o /dev/null "$work/$name.png"
  one_bit="$(score_of "$work/$name.png" "$work/$name-1.png")"
  row="| $name | $one_bit |"
  for m in "${modes[@]}"; do
    "$cli" convert --depth 2 --dither "$m" --gamma "$gamma" --preview "$work/$name-$m.png" -o /dev/null \
      "$work/$name.png"
    s="$(score_of "$work/$name.png" "$work/$name-$m.png")"
    row+=" $s |"
    if [ "$m" = floyd-steinberg ] && awk -v a="$s" -v b="$one_bit" 'BEGIN { exit !(a <= b) }'; then
      behind+=("$name")
    fi
  done
  "$imagemagick" "$work/$name.png" -dither FloydSteinberg -remap "$work/greys.png" "$work/$name-im-fs.png"
  "$imagemagick" "$work/$name.png" -ordered-dither o8x8,4 "$work/$name-im-o8.png"
  row+=" $(score_of "$work/$name.png" "$work/$name-im-fs.png") |"
  row+=" $(score_of "$work/$name.png" "$work/$name-im-o8.png") |"
  echo "$row"
  echo "$row" >>"$work/rows"
done
column_means "$work/rows"
echo
if [ ${#behind[@]} -eq 0 ]; then
  echo "Four-grey floyd-steinberg scores above 1 bit sierra-lite on every photo."
else
  echo "Four-grey floyd-steinberg scores no higher than 1 bit sierra-lite on: ${behind[*]}."
fi
