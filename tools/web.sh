#!/usr/bin/env bash
# Builds the browser build's engine and game with emscripten (clang 14, libc++) into
# build/web-cmake/: the compile check of the test command. Installs what it needs first; the
# libraries come from tools/web-deps.sh (built once, then cached).
set -euo pipefail
cd "$(dirname "$0")/.."

# emscripten's link step runs its JavaScript optimizer, which needs Debian's acorn.
tools/setup.sh emscripten node-acorn xz-utils dpkg-dev
export NODE_PATH
NODE_PATH=$(dirname "$(dirname "$(dpkg -L node-acorn | grep -m1 "/acorn/package.json$")")")
jobs=${HOTEL_JOBS:-$(nproc)}

deps=$(tools/web-deps.sh)
build=build/web-cmake
emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHOTEL_WERROR=ON \
  -DHOTEL_WEB_DEPS="$deps" >/dev/null
cmake --build "$build" -j "$jobs" --target engine game
