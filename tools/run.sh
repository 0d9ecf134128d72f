#!/usr/bin/env bash
# Builds the game and plays it. Without a display it runs headless for a short while instead.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$(nproc)" --target hotel
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/release/hotel "$@"
fi
echo "No display found: running headless for 5 simulated seconds."
exec build/release/hotel --headless --seconds 5 "$@"
