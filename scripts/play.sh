#!/usr/bin/env bash
# Sets up, builds the game alone (not the tests or benchmarks) and starts it:
#   scripts/play.sh [-j N] [SCENE]
# -j N sets the build's job count (default: the number of cores), for a shared machine.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
if [ "${1:-}" = "-j" ]; then
  if [ $# -lt 2 ] || ! [[ "$2" =~ ^[1-9][0-9]*$ ]]; then
    echo "play.sh: -j takes a job count of 1 or more, e.g. scripts/play.sh -j 6" >&2
    exit 2
  fi
  jobs=$2
  shift 2
elif [[ "${1:-}" =~ ^-j([1-9][0-9]*)$ ]]; then
  jobs=${BASH_REMATCH[1]}
  shift
fi
bash scripts/setup.sh
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja >/dev/null
fi
cmake --build build --target tethrix --parallel "$jobs"
exec build/tethrix play "$@"
