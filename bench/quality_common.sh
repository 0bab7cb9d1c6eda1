# Sourced by the quality tables (quality.sh, quality_greys.sh and
# quality_colours.sh): what they install and build, the dithering modes, the
# sample photos of Debian's python3-skimage (filled to 360 x 240 and cut at
# the middle) and the tables' last row.
skimage_data=/usr/lib/python3/dist-packages/skimage/data
imagemagick=/usr/bin/convert

# Every dithering mode; direct binary search last.
modes=(none floyd-steinberg atkinson jarvis-judice-ninke stucki burkes sierra sierra-lite bayer2 bayer4 bayer8 blue-noise
  dbs)

# quality_setup SCORER: installs what a table needs and builds monoslate-cli
# and SCORER (quality_score or colour_score); sets cli, score and work, a
# folder removed on exit.
quality_setup() {
  tools/install-deps.sh python3-skimage imagemagick
  cmake --preset default >/dev/null
  cmake --build --preset default --target monoslate-cli "$1" >/dev/null
  cli="$PWD/build/default/cli/monoslate-cli"
  score="$PWD/build/default/bench/$1"
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
}

# score_of SOURCE RESULT: the score alone.
score_of() {
  "$score" "$1" "$2" | cut -d' ' -f1
}

# column_means ROWS: the table's last row, each column's mean.
column_means() {
  awk -F'|' '{ for (i = 3; i < NF; ++i) sum[i] += $i; n = NF }
    END { printf "| mean |"; for (i = 3; i < n; ++i) printf " %.4f |", sum[i] / NR; print "" }' "$1"
}

# Ten photos: people, animals, things, a night launch, coins under a lamp,
# the moon, the Hubble deep field (sparse light on black) and a retina.
grey_photos=(astronaut.png coffee.png chelsea.png camera.png rocket.jpg motorcycle_left.png coins.png moon.png
  hubble_deep_field.jpg retina.jpg)

# Four in colour: a person, a cup, a cat and a motorcycle.
colour_photos=(astronaut.png coffee.png chelsea.png motorcycle_left.png)

# grey_photo PHOTO OUT.png: the photo cut, then grey as Monoslate's luma makes
# it.
grey_photo() {
  "$imagemagick" "$skimage_data/$1" -resize '360x240^' -gravity center -extent 360x240 \
    -fx '0.299*r+0.587*g+0.114*b' -colorspace Gray -depth 8 "PNG8:$2" 2>/dev/null
}

# colour_photo PHOTO OUT.png: the photo cut, in colour, eight bits a channel.
colour_photo() {
  "$imagemagick" "$skimage_data/$1" -resize '360x240^' -gravity center -extent 360x240 \
    -alpha off -depth 8 "PNG24:$2" 2>/dev/null
}
