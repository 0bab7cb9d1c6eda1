#!/usr/bin/env bash
# Installs what is missing, builds Monoslate and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default
exec build/default/app/monoslate "$@"
