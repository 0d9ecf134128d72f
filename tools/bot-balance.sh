#!/usr/bin/env bash
# Measures the balance as the README's table gives it: the bot plays an hour of a fresh game
# (the first hotel, and the second once reached) and an hour from a save just moved on to the
# second hotel (tests/fixtures/saves/level-1.json), headless at the fixed step with seed 1.
# Writes out/bot/first.json and second.json, their plots first.png and second.png, and prints
# the bot's tables.
#   tools/bot-balance.sh [SECONDS]   (default 3600 each)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-3600}"
tools/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "${HOTEL_JOBS:-4}" --target hotel >/dev/null
out=out/bot
mkdir -p "$out"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

play() {  # name, then options
  local name="$1"
  shift
  echo "== $name"
  build/release/hotel --bot --headless --fixed-dt 0.0166667 --seed 1 --seconds "$seconds" \
    --data-dir "$data/$name" --bot-report "$out/$name.json" "$@" 2>"$out/$name.log"
}

play first
mkdir -p "$data/second/saves"
cp tests/fixtures/saves/level-1.json "$data/second/saves/save.json"
play second
/usr/bin/python3 tools/bot-plot.py "$out/first.json" "$out/first.png" \
  "A fresh game, seed 1: the first hotel, then the second"
/usr/bin/python3 tools/bot-plot.py "$out/second.json" "$out/second.png" \
  "From a level-1 save, seed 1: the second hotel"
echo "Reports, logs and plots in $(pwd)/$out"
