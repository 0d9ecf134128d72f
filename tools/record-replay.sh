#!/usr/bin/env bash
# Records again the session that the replay test (hotel_replays_the_first_ten_minutes) plays:
# the first ten simulated minutes of a first game (tests/fixtures/saves/first-run-with-savings.json:
# the tutorial still to play, and money enough to unlock a room after it), the bot playing (the
# tutorial, an unlock, purchases) with the pans and pinches of
# tests/fixtures/input/replay-session.json, seed 1 at a fixed step. Run it after a change that
# moves the simulation on purpose (level design, the game's rules), look at what the bot did,
# and commit the new tests/fixtures/replays/first-ten-minutes.json with the change.
#   tools/record-replay.sh [HOTEL]   (default build/release/hotel, built first)
set -euo pipefail
cd "$(dirname "$0")/.."
hotel=${1:-build/release/hotel}
if [ $# -eq 0 ]; then
  tools/setup.sh
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build/release -j "${HOTEL_JOBS:-$(nproc)}" --target hotel
fi
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
mkdir -p "$data/saves"
cp tests/fixtures/saves/first-run-with-savings.json "$data/saves/save.json"
recording=tests/fixtures/replays/first-ten-minutes.json
"$hotel" --headless --fixed-dt 0.0166667 --seed 1 --seconds 600 --bot \
  --input tests/fixtures/input/replay-session.json --data-dir "$data" --record "$recording"
"$hotel" --replay "$recording"
