#!/usr/bin/env bash
# Sets up, builds and starts the game: scripts/play.sh [SCENE]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build
exec build/tethrix play "$@"
