#!/usr/bin/env bash
# Fuzzes one target under AddressSanitizer and UBSan (needs clang and
# libclang-rt-14-dev):
#   tools/fuzz.sh parse_frame_text|format_contents|round_trip|picture [seconds, default 900]
# New inputs collect in build/fuzz/work/<target>; crashes in
# build/fuzz/findings/<target>, to be fixed and added to fuzz/corpus/<target>.
set -euo pipefail
cd "$(dirname "$0")/.."
target="$1"
seconds="${2:-900}"
# Memory: the picture target within the README's caps on what a picture may
# cost (192 MiB of JPEG decoder memory, 128 MiB for a decoded PNG), with room
# for AddressSanitizer's own; no single allocation may exceed 256 MiB. The
# text targets hold a corpus of large texts beside ASan's 256 MiB quarantine.
limits=(-timeout=2 -rss_limit_mb=1024)
case "$target" in
  parse_frame_text) max_len=150000 ;;
  format_contents) max_len=100000 ;;
  round_trip) max_len=20000 ;;
  picture) max_len=200000; limits=(-timeout=2 -rss_limit_mb=768 -malloc_limit_mb=256) ;;
  *) echo "fuzz.sh: unknown target $target" >&2; exit 2 ;;
esac
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
work="build/fuzz/work/$target"
findings="build/fuzz/findings/$target"
mkdir -p "$work" "$findings"
QT_QPA_PLATFORM=offscreen "build/fuzz/fuzz/fuzz_$target" \
  -max_len="$max_len" -max_total_time="$seconds" "${limits[@]}" \
  -print_final_stats=1 -artifact_prefix="$findings/" "$work" "fuzz/corpus/$target"
