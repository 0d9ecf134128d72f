#!/usr/bin/env bash
# Builds the game and plays it in a window. Without a display it runs headless for a few
# simulated seconds instead and writes a screenshot.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$(nproc)" --target hotel
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/release/hotel "$@"
fi
mkdir -p out
echo "No display found: running headless for 5 simulated seconds."
build/release/hotel --headless --seconds 5 --screenshot out/hotel.png "$@"
echo "Screenshot of the last frame: $(pwd)/out/hotel.png"
