# Sourced by the quality tables (quality.sh, quality_greys.sh and
# quality_colours.sh): sample photos of Debian's python3-skimage, filled to
# 360 x 240 and cut at the middle.
skimage_data=/usr/lib/python3/dist-packages/skimage/data
imagemagick=/usr/bin/convert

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
