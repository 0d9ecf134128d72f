#!/usr/bin/env bash
# Checks the include layers and the formatting, then builds and runs every test twice: a
# normal build with warnings as errors, and a build with the address and undefined-behaviour
# sanitizers. Benchmarks are built, not run.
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
