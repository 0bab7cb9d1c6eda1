#!/usr/bin/env bash
# Builds firmware with Monoslate's frames, with real toolchains, and reads
# what the linker made of them:
#   run.sh arm BUILD_FOLDER      the CMake project cross-built for a Cortex-M4
#                                (arm-none-eabi-gcc, nothing of the C library), found with
#                                CMAKE_PREFIX_PATH alone and again through
#                                CMAKE_FIND_ROOT_PATH; every frame once, in
#                                flash, nothing in .data
#   run.sh native BUILD_FOLDER   the same project with gcc and g++, run
#   run.sh avr BUILD_FOLDER      an ATmega328P program reading a --progmem
#                                frame (avr-gcc), which without PROGMEM does
#                                not fit
#   run.sh make BUILD_FOLDER     the plain Make project: a header and source
#                                per picture, and one header per picture
# Each prints the sections it measured.
set -euo pipefail
mode="$1"
build="$(realpath "$2")"
here="$(dirname "$(realpath "$0")")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "firmware $mode: $*" >&2; exit 1; }
# Runs a command; shows its output only when it fails.
quiet() { "$@" >"$work/step.log" 2>&1 || { cat "$work/step.log" >&2; fail "failed: $*"; }; }

for tool in cmake; do command -v "$tool" >/dev/null || fail "$tool is missing"; done
quiet cmake --install "$build" --prefix "$work/prefix" --component cli
cli="$work/prefix/bin/monoslate-cli"
[ -f "$work/prefix/share/cmake/Monoslate/MonoslateConfig.cmake" ] || fail "the CMake package is not under share/cmake"
project="$work/project"
cp -r "$here" "$project"
cp -r "$here/../consumer/art" "$project/art"
cp -r "$here/../consumer/art" "$project/make/art"
cp "$here"/inks/*.png "$project/art/"

# Each frame symbol defined exactly once, of its full size, in a read-only
# section at an address in [low, high). Reads `nm -S` of the program.
frames_once() {
  local nm="$1" program="$2" low="$3" high="$4"
  local symbol size
  for pair in gwhite:10800 gblack:10800 gPartial_white:2700 gPartial_black:675 gred:10800 gred_red:10800 \
    gPartial_red:675 gPartial_red_red:675 ggrey:21600 gPartial_grey:1350 oled_logo:1024 oled_logo_partial:192 \
    epaper_logo:10800 epaper_logo_red:10800 epaper_logo_partial:780 epaper_logo_partial_red:780; do
    symbol="${pair%%:*}"
    size="${pair##*:}"
    mapfile -t found < <("$nm" -S "$program" | awk -v s="$symbol" '$NF == s')
    [ ${#found[@]} -eq 1 ] || fail "$symbol is in the program ${#found[@]} times: ${found[*]}"
    read -r address bytes type _ <<< "${found[0]}"
    [ $((16#$bytes)) -eq "$size" ] || fail "$symbol holds $((16#$bytes)) bytes, not $size"
    case "$type" in R | r) ;; *) fail "$symbol is in a section of type $type, not read-only data" ;; esac
    if [ -n "$low" ] && { [ $((16#$address)) -lt $((low)) ] || [ $((16#$address)) -ge $((high)) ]; }; then
      fail "$symbol lies at 0x$address, outside flash"
    fi
  done
}

case "$mode" in
arm)
  for tool in arm-none-eabi-gcc arm-none-eabi-g++ arm-none-eabi-size arm-none-eabi-nm; do
    command -v "$tool" >/dev/null || fail "$tool is missing (tools/install-deps.sh installs it)"
  done
  toolchain="$project/cmake/arm-none-eabi.cmake"
  # Found with the prefix alone, as with any other package.
  quiet cmake -S "$project" -B "$work/arm" -G Ninja --toolchain "$toolchain" -DCMAKE_PREFIX_PATH="$work/prefix"
  quiet cmake --build "$work/arm"
  elf="$work/arm/badge.elf"
  # And as a cross build that searches packages only below its root path.
  quiet cmake -S "$project" -B "$work/rooted" -G Ninja --toolchain "$toolchain" \
    -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=ONLY -DCMAKE_FIND_ROOT_PATH="$work/prefix"
  quiet cmake --build "$work/rooted"
  cmp "$elf" "$work/rooted/badge.elf" || fail "the two cross builds differ"
  arm-none-eabi-size -A "$elf"
  arm-none-eabi-size "$elf"
  frames_once arm-none-eabi-nm "$elf" 0x08000000 0x08080000
  data="$(arm-none-eabi-size -A "$elf" | awk '$1 == ".data" {print $2}')"
  [ "${data:-0}" -eq 0 ] || fail ".data holds $data bytes"
  rodata="$(arm-none-eabi-size -A "$elf" | awk '$1 == ".rodata" {print $2}')"
  frames=$((10800 + 10800 + 2700 + 675 + 2 * (10800 + 675) + 21600 + 1350 + 1024 + 192 + 2 * (10800 + 780)))
  [ "$rodata" -ge "$frames" ] && [ "$rodata" -lt $((frames + 512)) ] || fail ".rodata holds $rodata bytes for $frames bytes of frames"
  echo "firmware arm: each frame once in flash, .rodata $rodata bytes for $frames bytes of frames, nothing in .data"
  ;;
native)
  quiet cmake -S "$project" -B "$work/native" -G Ninja -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
    -DCMAKE_PREFIX_PATH="$work/prefix"
  quiet cmake --build "$work/native"
  "$work/native/badge" || fail "the program found wrong frames"
  size -A "$work/native/badge" | awk '$1 ~ /^\.(rodata|data|bss|text)$/'
  frames_once nm "$work/native/badge" "" ""
  echo "firmware native: gcc and g++ built and ran it; each frame once, read-only"
  ;;
avr)
  for tool in avr-gcc avr-size avr-nm; do
    command -v "$tool" >/dev/null || fail "$tool is missing (tools/install-deps.sh installs it)"
  done
  cd "$project/avr"
  flags=(-mmcu=atmega328p -Os -std=c99 -Wall -Wextra -Werror -I.)
  "$cli" convert --header --progmem --center --name logo -o logo.h ../art/white.png
  grep -q '^#include <avr/pgmspace.h>$' logo.h || fail "logo.h does not include <avr/pgmspace.h>"
  quiet avr-gcc "${flags[@]}" -o logo.elf main.c
  avr-size -A logo.elf
  avr-size --mcu=atmega328p -C logo.elf 2>/dev/null || avr-size logo.elf
  for symbol in glogo gPartial_logo; do
    type="$(avr-nm logo.elf | awk -v s="$symbol" '$3 == s {print $2}')"
    [ "$type" = T ] || [ "$type" = t ] || fail "$symbol is not in flash (type '$type')"
  done
  data="$(avr-size -A logo.elf | awk '$1 == ".data" {print $2}')"
  [ "${data:-0}" -lt 64 ] || fail ".data holds $data bytes"
  # The same frame without PROGMEM is copied to RAM, which it overflows.
  "$cli" convert --header --const --center --name logo -o logo.h ../art/white.png
  if avr-gcc "${flags[@]}" -o ram.elf main.c 2>"$work/ram.log"; then
    fail "a frame without PROGMEM linked for a 2 KiB RAM"
  fi
  grep -q "not within region .data'\|region .data' overflowed" "$work/ram.log" \
    || fail "linking without PROGMEM failed otherwise: $(cat "$work/ram.log")"
  # Frames for u8g2's drawXBMP and GxEPD2's writeImage (pgm), in flash.
  "$cli" convert --target u8g2-xbm --progmem --header --size 128x64 --name oled -o oled.h ../art/white.png
  "$cli" convert --target gxepd2-image --progmem --header --colours bwr --size 200x200 --center --name epaper \
    -o epaper.h ../art/red.png
  grep -q '^// u8g2.drawXBMP(0, 0, OLED_WIDTH, OLED_HEIGHT, oled);$' oled.h || fail "oled.h does not call drawXBMP"
  grep -q 'display.drawImage(epaper, epaper_red, 0, 0, EPAPER_WIDTH, EPAPER_HEIGHT, false, false, true);' epaper.h \
    || fail "epaper.h does not call drawImage with pgm"
  quiet avr-gcc "${flags[@]}" -o libraries.elf libraries.c
  avr-size -A libraries.elf
  for symbol in oled epaper epaper_red epaper_partial epaper_partial_red; do
    type="$(avr-nm libraries.elf | awk -v s="$symbol" '$3 == s {print $2}')"
    [ "$type" = T ] || [ "$type" = t ] || fail "$symbol is not in flash (type '$type')"
  done
  data="$(avr-size -A libraries.elf | awk '$1 == ".data" {print $2}')"
  [ "${data:-0}" -lt 64 ] || fail ".data holds $data bytes with the library frames"
  echo "firmware avr: the --progmem frames link into flash, the library frames too; without PROGMEM it does not fit"
  ;;
make)
  command -v make >/dev/null || fail "make is missing"
  quiet make -C "$project/make" -s MONOSLATE_CLI="$cli" badge badge-headers
  "$project/make/badge"
  "$project/make/badge-headers"
  size -A "$project/make/badge" | awk '$1 ~ /^\.(rodata|data)$/'
  ;;
*) fail "unknown mode" ;;
esac
