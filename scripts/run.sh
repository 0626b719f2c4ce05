#!/usr/bin/env bash
# Installs what is missing, builds and starts the game. Arguments go to the game (--help lists them).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target gapshot
exec ./build/default/app/gapshot "$@"
