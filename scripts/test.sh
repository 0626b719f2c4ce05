#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite.
#   bash scripts/test.sh          release build with debug info
#   bash scripts/test.sh asan     the same suite under AddressSanitizer + UndefinedBehaviorSanitizer
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
bash scripts/install-deps.sh
export SDL_AUDIODRIVER=dummy
# Relative paths in the compiler cache, so clones in other folders reuse its entries.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(cd .. && pwd)}"
# Debug builds would otherwise hash the build folder itself (for the debug information's
# working directory), so no other clone could ever hit; the price is that a cached object's
# debug information may name the folder of the clone that first compiled it.
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset" -j "$(nproc)"
