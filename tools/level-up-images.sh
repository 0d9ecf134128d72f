#!/usr/bin/env bash
# Writes the README's pictures of the level-up and the second hotel, headless, with a built
# build/release/hotel:
#   docs/images/location-transition.png  the curtains closed over the switch of hotels (4.0 s
#                                         of the level-up run, tests/fixtures/input/level-up.json
#                                         from tests/fixtures/saves/one-star-short.json);
#   docs/images/level-up-popup.png       the popup over the second hotel (7.0 s of that run);
#   docs/images/second-hotel.png         the second hotel after 40 s from
#                                         tests/fixtures/saves/second-hotel.json.
# The runs' data and frames land in the given folder (default out/level-up-images).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-out/level-up-images}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
rm -rf "$out"
mkdir -p "$out/level-up/data/saves" "$out/level-up/frames" "$out/second/data/saves" docs/images

cp tests/fixtures/saves/one-star-short.json "$out/level-up/data/saves/save.json"
build/release/hotel --headless --seed 1 --fixed-dt 0.0166667 --seconds 8 \
    --data-dir "$out/level-up/data" --input tests/fixtures/input/level-up.json \
    --screenshot-every 0.5 "$out/level-up/frames"
cp "$out/level-up/frames/frame-0008.png" docs/images/location-transition.png
cp "$out/level-up/frames/frame-0014.png" docs/images/level-up-popup.png

cp tests/fixtures/saves/second-hotel.json "$out/second/data/saves/save.json"
build/release/hotel --headless --seed 1 --fixed-dt 0.0166667 --seconds 40 \
    --data-dir "$out/second/data" --screenshot docs/images/second-hotel.png
echo "written: docs/images/location-transition.png docs/images/level-up-popup.png docs/images/second-hotel.png"
