#!/usr/bin/env bash
# Times monoslate-cli convert side by side with the decoders' own floors
# (djpeg at the DCT scale Monoslate decodes the photo at; for PNG, zlib
# inflating the image data and nothing else), vipsthumbnail and ImageMagick, in one run, on generated
# photos; prints medians, ratios to Monoslate and peak memory; then each
# other reader beside its own library's command-line decoder at the size it
# needs (dwebp at the largest placement, heif-convert, rsvg-convert at the
# placed size); then the start-up time of monoslate-cli --version.
#   bench/compare.sh [runs, default 10]
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-10}"

tools/install-deps.sh libjpeg-turbo-progs libvips-tools imagemagick hyperfine time webp libheif-examples \
  librsvg2-bin
cmake --preset default >/dev/null
cmake --build --preset default --target monoslate-cli make_photo inflate_floor decode_eighths >/dev/null

cli="$PWD/build/default/cli/monoslate-cli"
# ImageMagick itself, not a wrapper that may stand earlier in PATH.
imagemagick=/usr/bin/convert
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
photos=(6000x4000.jpg 8000x6000.jpg 4032x3024.jpg 2560x1600.jpg 4000x3000.png 4000x3000-16bit.png)
for photo in "${photos[@]}"; do
  size="${photo%.*}"
  depth=8
  [[ "$size" == *-16bit ]] && depth=16 && size="${size%-16bit}"
  build/default/bench/make_photo "${size%x*}" "${size#*x}" "$work/$photo" "$depth"
done

peak() { # peak resident memory of a command, MiB
  /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1 | awk '{ printf "%.1f", $1 / 1024 }'
}

printf '| Photo | Tool | Median | Ratio to Monoslate | Peak memory |\n|---|---|---|---|---|\n'
for photo in "${photos[@]}"; do
  p="$work/$photo"
  names=("monoslate-cli convert" "vipsthumbnail -s 360x240" "ImageMagick convert -resize 360x240 -threshold 38%")
  commands=("$cli convert $p -o /dev/null" "vipsthumbnail -s 360x240 -o $work/thumb.png $p"
            "$imagemagick $p -resize 360x240 -threshold 38% $work/out.xbm")
  if [[ "$photo" == *.jpg ]]; then
    size="${photo%.*}"
    scale="$(build/default/bench/decode_eighths "${size%x*}" "${size#*x}")"
    names+=("djpeg -scale $scale (decoder floor)")
    commands+=("djpeg -scale $scale -outfile /dev/null $p")
  else
    names+=("zlib inflating the image data alone (floor)")
    commands+=("$PWD/build/default/bench/inflate_floor $p")
  fi
  if ! hyperfine --warmup 2 --runs "$runs" --style none --export-csv "$work/times.csv" "${commands[@]}" \
       >/dev/null 2>"$work/hyperfine.err"; then
    echo "compare.sh: a command failed on $photo:" >&2
    cat "$work/hyperfine.err" >&2
    exit 1
  fi
  # CSV columns: command,mean,stddev,median,user,system,min,max (seconds)
  mapfile -t medians < <(tail -n +2 "$work/times.csv" | cut -d, -f4)
  for i in "${!names[@]}"; do
    read -r -a argv <<<"${commands[$i]}"
    printf '| %s | %s | %.1f ms | %.2f | %s MiB |\n' "$photo" "${names[$i]}" \
      "$(awk "BEGIN { print ${medians[$i]} * 1000 }")" \
      "$(awk "BEGIN { print ${medians[$i]} / ${medians[0]} }")" \
      "$(peak "${argv[@]}")"
  done
done

# The other readers, on the 2560 x 1600 photo made into each format (and a
# drawing of 1,500 shapes for SVG), beside their libraries' own decoders.
# The photo's largest placement on the 360 x 240 panel is 720 x 450, which
# libwebp scales to as it decodes; heif-convert cannot scale; an SVG is
# drawn at the size it is placed at, 360 x 240.
cwebp -quiet -q 85 "$work/2560x1600.jpg" -o "$work/photo.webp"
"$imagemagick" "$work/2560x1600.jpg" -quality 60 "$work/photo.heic"
"$imagemagick" "$work/2560x1600.jpg" -quality 60 "$work/photo.avif"
awk 'BEGIN {
  srand(5)
  print "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"600\" height=\"400\" viewBox=\"0 0 600 400\">"
  for (i = 0; i < 1500; i++) {
    x = rand() * 600; y = rand() * 400
    d = sprintf("M%.1f,%.1f", x, y)
    for (k = 0; k < 6; k++) d = d sprintf(" L%.1f,%.1f", x + rand() * 80 - 40, y + rand() * 80 - 40)
    printf "<path d=\"%s Z\" fill=\"#%02x%02x%02x\" fill-opacity=\"0.7\" stroke=\"#000\"/>\n", d,
      int(rand() * 256), int(rand() * 256), int(rand() * 256)
  }
  print "</svg>"
}' > "$work/drawing.svg"
printf '\n| Picture | Tool | Median | Ratio to Monoslate |\n|---|---|---|---|\n'
readers=(photo.webp photo.heic photo.avif drawing.svg)
decoders=("dwebp -scale 720 450" "heif-convert (libde265)" "heif-convert (dav1d)" "rsvg-convert -w 360 -h 240")
own=("dwebp -pam -scale 720 450 $work/photo.webp -o /dev/null" "heif-convert $work/photo.heic $work/out.y4m"
     "heif-convert $work/photo.avif $work/out.y4m" "rsvg-convert -w 360 -h 240 $work/drawing.svg -o $work/out.png")
for i in "${!readers[@]}"; do
  picture="${readers[$i]}"
  commands=("$cli convert $work/$picture -o /dev/null" "${own[$i]}")
  if ! hyperfine -N --warmup 2 --runs "$runs" --style none --export-csv "$work/times.csv" "${commands[@]}" \
       >/dev/null 2>"$work/hyperfine.err"; then
    echo "compare.sh: a command failed on $picture:" >&2
    cat "$work/hyperfine.err" >&2
    exit 1
  fi
  mapfile -t medians < <(tail -n +2 "$work/times.csv" | cut -d, -f4)
  names=("monoslate-cli convert" "${decoders[$i]}")
  for k in 0 1; do
    printf '| %s | %s | %.1f ms | %.2f |\n' "$picture" "${names[$k]}" \
      "$(awk "BEGIN { print ${medians[$k]} * 1000 }")" "$(awk "BEGIN { print ${medians[$k]} / ${medians[0]} }")"
  done
done

hyperfine -N --warmup 5 --runs 50 --style none --export-csv "$work/version.csv" "$cli --version" >/dev/null
printf '\n| monoslate-cli --version | %.1f ms |\n' "$(tail -n 1 "$work/version.csv" | cut -d, -f4 | awk '{ print $1 * 1000 }')"
