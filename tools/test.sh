#!/usr/bin/env bash
# Installs what is missing, builds Monoslate and runs every test.
#   tools/test.sh          the default build (release with debug info)
#   tools/test.sh asan     the same suite under AddressSanitizer and UBSan
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
tools/install-deps.sh
cmake --preset "$preset"
cmake --build --preset "$preset"
ctest --preset "$preset"
