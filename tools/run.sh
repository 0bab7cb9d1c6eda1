#!/usr/bin/env bash
# Installs what is missing, builds the window (and only what it needs) and
# starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target monoslate
exec build/default/app/monoslate "$@"
