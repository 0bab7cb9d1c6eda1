#!/usr/bin/env bash
# Fuzzes one target under AddressSanitizer and UBSan (needs clang and
# libclang-rt-14-dev):
#   tools/fuzz.sh parse_frame_text|format_contents|picture [seconds, default 900]
# New inputs collect in build/fuzz/work/<target>; crashes in
# build/fuzz/findings/<target>, to be fixed and added to fuzz/corpus/<target>.
set -euo pipefail
cd "$(dirname "$0")/.."
target="$1"
seconds="${2:-900}"
case "$target" in
  parse_frame_text) max_len=150000 ;;
  format_contents) max_len=100000 ;;
  picture) max_len=200000 ;;
  *) echo "fuzz.sh: unknown target $target" >&2; exit 2 ;;
esac
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
work="build/fuzz/work/$target"
findings="build/fuzz/findings/$target"
mkdir -p "$work" "$findings"
QT_QPA_PLATFORM=offscreen "build/fuzz/fuzz/fuzz_$target" \
  -max_len="$max_len" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$findings/" "$work" "fuzz/corpus/$target"
