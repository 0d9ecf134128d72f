#!/usr/bin/env bash
# Checks the include layers and the formatting, then builds and runs every test twice: a
# normal build with warnings as errors, and a build with the address and undefined-behaviour
# sanitizers. Benchmarks are built, not run. Then each fuzz target runs for HOTEL_FUZZ_SECONDS
# (default 30) in a clang build under the same sanitizers. Last, the browser build (emscripten's
# clang 14 and libc++) and its test in headless chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh

echo "== layers"
tools/check-layers.sh

echo "== formatting"
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror

jobs=${HOTEL_JOBS:-$(nproc)}  # fewer when builds share the machine
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DHOTEL_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

echo "== normal build"
run_suite build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== sanitizer build"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite build/sanitize -DCMAKE_BUILD_TYPE=Debug -DHOTEL_SANITIZE=ON -DHOTEL_BENCHMARKS=OFF

echo "== fuzzing"
fuzz_seconds=${HOTEL_FUZZ_SECONDS:-30}
if command -v clang++-14 >/dev/null &&
  compgen -G "/usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null; then
  # -O1: clang 14 crashes on one of our coroutine patterns at -O2 -g.
  CC=clang-14 CXX=clang++-14 cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" -DHOTEL_FUZZ=ON -DHOTEL_TESTS=OFF \
    -DHOTEL_BENCHMARKS=OFF -DHOTEL_FUZZ_SECONDS="$fuzz_seconds" >/dev/null
  cmake --build build/fuzz -j "$jobs" --target fuzz_targets
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build/fuzz --output-on-failure -j "$jobs"
else
  echo "clang-14 with libFuzzer is not installed: the fuzz targets were not run"
fi
echo "== browser build"
tools/web.sh
echo "== browser test"
tools/web-test.sh
