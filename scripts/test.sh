#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite: a normal build, then the same tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, then a headless smoke run of the demo
# scenes, then the same tests built by clang against libc++ (the phones' C++ library) and the
# Android CMake configuration for each ABI, configured but not built. `--quick` stops after the normal build's tests; `--lean` (CI) removes each build
# folder once its tests have run, so the three builds never sit on a small disk together.
set -euo pipefail
cd "$(dirname "$0")/.."
quick=0
lean=0
for arg in "$@"; do
  case "$arg" in
    --quick) quick=1 ;;
    --lean) lean=1 ;;
    *) echo "test.sh: unknown option $arg (--quick, --lean)"; exit 2 ;;
  esac
done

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
if [ "$lean" = 1 ]; then rm -rf build; fi

echo "== build (sanitizers)"
bash scripts/build.sh build-asan -DTX_SANITIZE=ON -DTX_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug \
  "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g"
echo "== tests (sanitizers)"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 600 -E '^(GlRender|AppLife)\.'
# The system's GL driver keeps allocations LeakSanitizer cannot tell from leaks: the GL tests and
# the app life-cycle tests (a real GL context) run with leak checking off (every other check stays on).
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 600 -R '^(GlRender|AppLife)\.'
echo "== soak (2 minutes, sanitizers)"
SOAK_BUILD=build-asan bash scripts/soak.sh 2
if [ "$lean" = 1 ]; then rm -rf build-asan; fi


# What the phones' C++ library lacks fails here, not first on the NDK (benchmarks are off in it).
echo "== build (clang, libc++)"
CC=clang CXX=clang++ bash scripts/build.sh build-libcxx -DTX_LIBCXX=ON
echo "== tests (clang, libc++)"
ctest --test-dir build-libcxx --output-on-failure -j "$jobs" --timeout 300
if [ "$lean" = 1 ]; then rm -rf build-libcxx; fi

echo "== Android configuration (configure only)"
bash scripts/android-configure.sh build-android
rm -rf build-android

if [ -f fuzz/CMakeLists.txt ] && command -v clang++ >/dev/null; then
  echo "== fuzzing (bounded)"
  bash scripts/fuzz.sh 20
fi
echo "== all tests passed"
