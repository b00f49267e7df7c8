#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite: a normal build, then the same tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, then a headless smoke run of the demo
# scenes. `--quick` stops after the normal build's tests.
set -euo pipefail
cd "$(dirname "$0")/.."
quick=0
[ "${1:-}" = "--quick" ] && quick=1

bash scripts/setup.sh
jobs=$(nproc)
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy

echo "== build (normal)"
bash scripts/build.sh build
echo "== tests (normal)"
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 300

echo "== smoke run of the demo scenes"
bash scripts/smoke.sh build

if [ "$quick" = 1 ]; then exit 0; fi

echo "== build (sanitizers)"
bash scripts/build.sh build-asan -DTX_SANITIZE=ON -DTX_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
echo "== tests (sanitizers)"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 600 -E '^GlRender\.'
# The system's GL driver keeps allocations LeakSanitizer cannot tell from leaks: the GL tests
# run with leak checking off (every other check stays on).
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 600 -R '^GlRender\.'


if [ -f fuzz/CMakeLists.txt ] && command -v clang++ >/dev/null; then
  echo "== fuzzing (bounded)"
  bash scripts/fuzz.sh 20
fi
echo "== all tests passed"
