#!/usr/bin/env bash
# The soak test: scripts/soak.sh [MINUTES] [SEED] (default 30 minutes, seed 1). Random touches
# and keys across the main menu and every campaign level, headless, from the sanitizer build
# (built in build-asan/ if it is not there; $SOAK_BUILD names another folder). Fails on a
# crash or a sanitizer report, on any error line in the log, or when the resident memory at the
# end is more than 10% above its size after the first minute.
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-30}
seed=${2:-1}
dir=${SOAK_BUILD:-build-asan}
if [ ! -x "$dir/tethrix" ]; then
  bash scripts/build.sh "$dir" -DTX_SANITIZE=ON -DTX_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug \
    "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g"
fi
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp
# A small quarantine fills within the first minute, so what the sanitizer holds back from
# reuse does not look like growth between the first minute and the end.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:quarantine_size_mb=32
log=${SOAK_LOG:-$(mktemp --suffix=.soak.log)}
echo "soak: $minutes minute(s), seed $seed, $dir/tethrix; the game's log in $log"
"$dir/tethrix" soak --minutes "$minutes" --seed "$seed" --log "$log"
