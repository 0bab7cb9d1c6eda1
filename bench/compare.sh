#!/usr/bin/env bash
# Times monoslate-cli convert side by side with the decoders' own floors
# (djpeg at the DCT scale Monoslate decodes the photo at; for PNG, zlib
# inflating the image data and nothing else), vipsthumbnail and ImageMagick, in one run, on generated
# photos; prints medians, ratios to Monoslate and peak memory, then the start-up
# time of monoslate-cli --version.
#   bench/compare.sh [runs, default 10]
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-10}"

tools/install-deps.sh libjpeg-turbo-progs libvips-tools imagemagick hyperfine time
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

hyperfine -N --warmup 5 --runs 50 --style none --export-csv "$work/version.csv" "$cli --version" >/dev/null
printf '\n| monoslate-cli --version | %.1f ms |\n' "$(tail -n 1 "$work/version.csv" | cut -d, -f4 | awk '{ print $1 * 1000 }')"
