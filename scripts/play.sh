#!/usr/bin/env bash
# Sets up, builds the game alone (not the tests or benchmarks) and starts it: scripts/play.sh [SCENE]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja >/dev/null
fi
cmake --build build --target tethrix --parallel "$(nproc)"
exec build/tethrix play "$@"
