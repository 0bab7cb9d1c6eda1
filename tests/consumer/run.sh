#!/usr/bin/env bash
# Installs Monoslate from a build folder into a temporary prefix, then builds
# and runs the consumer project against it; touching a picture, or changing
# an option, must convert the header again.
#   run.sh BUILD_FOLDER
set -euo pipefail
build="$(realpath "$1")"
here="$(dirname "$(realpath "$0")")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" >/dev/null
cp -r "$here" "$work/project"
configure() {
  cmake -S "$work/project" -B "$work/build" -G Ninja -DCMAKE_PREFIX_PATH="$work/prefix" "$@" >/dev/null
}
configure -DCONSUMER_INVERT=OFF
cmake --build "$work/build" >/dev/null
"$work/build/frames_check"

header="$work/build/frames.h"
grep -q '^#pragma once$' "$header"
mtime() { stat -c %Y.%y "$1"; }
before="$(mtime "$header")"
# Nothing changed: nothing converts.
built() { cmake --build "$work/build" > "$work/build.log"; grep -q "$1" "$work/build.log"; }
built 'no work to do'
[ "$(mtime "$header")" = "$before" ] || { echo "run.sh: the header was written again without a change" >&2; exit 1; }

sleep 1.1 # past the file system's timestamp resolution
touch "$work/project/art/black.png"
built 'Converting pictures into frames.h'
[ "$(mtime "$header")" != "$before" ] || { echo "run.sh: touching a picture did not convert again" >&2; exit 1; }

configure -DCONSUMER_INVERT=ON
built 'Converting pictures into frames.h'
grep -q -- '--invert' "$header.options"
# The list of pictures is in it too, so that a change to the list converts
# again under Make as well, which does not compare command lines.
grep -q 'art/white.png;.*art/black.png' "$header.options"
"$work/build/frames_check"
echo "run.sh: the consumer project built, and converted again after each change"
