#!/usr/bin/env bash
# Monoslate under a real X server: `monoslate photo.jpg` opens the window
# with the photo converted, and Copy Code (Ctrl+Shift+C) puts on the
# clipboard exactly what `monoslate-cli convert` writes for it.
#   open_and_copy.sh MONOSLATE MONOSLATE_CLI
set -euo pipefail
monoslate="$(realpath "$1")"
cli="$(realpath "$2")"
for tool in Xvfb xdotool xclip cjpeg; do
  command -v "$tool" >/dev/null || { echo "open_and_copy: $tool is missing (tools/install-deps.sh installs it)" >&2; exit 1; }
done
work="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A photo of noise, 600 x 400, made as a PPM and compressed by cjpeg.
{ printf 'P6\n600 400\n255\n'; head -c $((600 * 400 * 3)) /dev/urandom; } > "$work/photo.ppm"
cjpeg -quality 90 "$work/photo.ppm" > "$work/photo.jpg"

# A display of its own, whichever number is free.
exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

(cd "$work" && exec "$monoslate" photo.jpg) >"$work/monoslate.log" 2>&1 &
pids+=($!)
window="$(timeout 30 xdotool search --sync --onlyvisible --name '^Monoslate$' | head -n1 || true)"
if [ -z "$window" ]; then
  echo "open_and_copy: no Monoslate window on $DISPLAY" >&2
  cat "$work/xvfb.log" "$work/monoslate.log" >&2
  exit 1
fi
# No window manager here: give the window the keyboard directly.
xdotool windowfocus --sync "$window"
copied=""
for _ in $(seq 50); do
  xdotool key --clearmodifiers ctrl+shift+c
  copied="$(timeout 5 xclip -o -selection clipboard 2>/dev/null || true)"
  [ -n "$copied" ] && break
  sleep 0.2
done
expected="$("$cli" convert --name Image_4 "$work/photo.jpg")"
if [ "$copied" != "$expected" ]; then
  echo "open_and_copy: the clipboard does not hold the photo's code" >&2
  echo "--- clipboard (first lines)" >&2; printf '%s\n' "$copied" | head -n3 >&2
  echo "--- monoslate-cli (first lines)" >&2; printf '%s\n' "$expected" | head -n3 >&2
  echo "--- monoslate's output" >&2; cat "$work/monoslate.log" >&2
  exit 1
fi
echo "open_and_copy: the clipboard holds the code of photo.jpg ($(printf '%s' "$copied" | wc -c) bytes)"
