#!/usr/bin/env bash
# Checks that every C++ file is laid out as .clang-format says (clang-format 14,
# Debian's). tools/check-format.sh --fix lays them out.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files --cached --others --exclude-standard '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
else
  clang-format --dry-run --Werror "${files[@]}"
fi
