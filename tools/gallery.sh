#!/usr/bin/env bash
# Remakes the README's gallery: headless runs of build/release/hotel, each from a prepared save
# (or none: a first run), tapping scene objects and panel controls by name through --input, and
# keeping the last frame with --screenshot. Run it after any change to the art or the layout:
#   tools/gallery.sh [OUT]   (default docs/images; the pictures are named gallery-*.png)
# The fully built hotel is tests/fixtures/saves/built.json; the fresh one starts past the
# tutorial (tests/fixtures/saves/tutorial-passed.json); the second hotel is
# tests/fixtures/saves/second-hotel.json.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/images}
hotel=${HOTEL:-build/release/hotel}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
mkdir -p "$out"

fresh=tests/fixtures/saves/tutorial-passed.json
built=tests/fixtures/saves/built.json

# shot NAME SAVE SECONDS SIZE [ACTION...]: a run of SECONDS simulated seconds at SIZE from SAVE
# ("" for a first run) whose last frame becomes OUT/gallery-NAME.png. Each ACTION is a tap at
# TIME seconds on the named object or UI control, "TIME:NAME".
shot() {
    local name=$1 save=$2 seconds=$3 size=$4
    shift 4
    local data="$work/$name" actions="" sep=""
    mkdir -p "$data/saves"
    [ -n "$save" ] && cp "$save" "$data/saves/save.json"
    for action in "$@"; do
        actions+="$sep{\"type\": \"tap\", \"time\": ${action%%:*}, \"at\": {\"object\": \"${action#*:}\"}, \"hold\": 0.1}"
        sep=", "
    done
    printf '{"actions": [%s]}\n' "$actions" >"$work/$name.json"
    "$hotel" --headless --fixed-dt 0.0166667 --seed 1 --seconds "$seconds" --size "$size" \
        --data-dir "$data" --input "$work/$name.json" --screenshot "$out/gallery-$name.png" \
        ${clock:+--clock "$clock"} \
        >"$work/$name.log" 2>&1 || { cat "$work/$name.log" >&2; exit 1; }
    if grep -q '^\[error\]' "$work/$name.log"; then
        grep '^\[error\]' "$work/$name.log" >&2
        exit 1
    fi
    echo "$out/gallery-$name.png"
}

# A run with `clock` set reads that calendar time (the records were saved 2026-12-24, 12:00 UTC).
clock=""

# The start-up splash, and a first run's tutorial with its words: the room marked, then its
# upgrade button; the energy room marked after the room's two presses; the cheer at its end.
shot splash "" 0.6 540x960
shot tutorial-room "" 2.9 540x960
shot tutorial-button "" 4.4 540x960 3.0:"Room 1"
taught=(3.0:"Room 1" 4.8:"Upgrade Button" 5.6:"Upgrade Button")
shot tutorial-energy "" 9.6 540x960 "${taught[@]}"
shot tutorial-done "" 12.6 540x960 "${taught[@]}" 10.0:"Energy Room" 12.0:"Upgrade Button"

# The first hotel fresh (past the tutorial) and fully built, with guests about.
shot hotel-fresh "$fresh" 25 540x960
shot hotel-built "$built" 25 540x960

# What the experience bar leads to, tapped; a room built, its burst under way; a guest's payment
# at the desk, its coins on their way to the money counter.
shot exp-hint "$fresh" 2.6 540x960 2.0:"Experience"
shot built "$fresh" 3.35 540x960 2.0:"Room 2" 3.0:"Unlock Button"
shot coins "$built" 7.15 540x960

# Each panel.
shot panel-room "$built" 3.5 540x960 2.0:"Room 1"
shot panel-unlock "$fresh" 3.5 540x960 2.0:"Room 3"
shot panel-energy "$built" 3.5 540x960 2.0:"Energy Room"
shot panel-restaurant "$built" 3.5 540x960 2.0:"Table"
shot panel-cleaners "$built" 3.5 540x960 2.0:"Cleaners Room"
shot panel-parking "$built" 3.5 540x960 2.0:"Parking"
# The energy warning: the built hotel has no free energy, the next bed level needs 4.
shot energy-alert "$built" 3.8 540x960 2.0:"Room 1" 3.2:"Upgrade Button"

# The HUD and a panel on the screens of other phones: the canvas scales by the smaller ratio,
# the world keeps its height.
for size in 1080x1920 768x1024 540x1200; do
    shot "size-$size" "$built" 3.5 "$size" 2.0:"Room 2"
done
shot size-768x1024-unlock "$fresh" 3.5 768x1024 2.0:"Room 3"

# The level-up from a record one star short (Room 1's bed completes a stage): the curtains
# closed over the switch of hotels, then the popup over the second hotel; and the second hotel
# with much bought.
short=tests/fixtures/saves/one-star-short.json
shot level-up-curtain "$short" 4.0 540x960 2.0:"Room 1" 3.0:"Upgrade Button"
shot level-up-popup "$short" 7.0 540x960 2.0:"Room 1" 3.0:"Upgrade Button"
shot hotel-second tests/fixtures/saves/second-hotel.json 25 540x960

# Back after three hours and twenty minutes: the welcome-back popup over the built hotel.
clock=2026-12-24T15:20:00.0000000Z
shot welcome-back "$built" 2.5 540x960
clock=""

# The settings panel over the built hotel, opened from the HUD's gear.
shot settings "$built" 3.5 540x960 2.0:"Settings Button"
