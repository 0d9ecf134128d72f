#!/usr/bin/env bash
# Plays the game in a real window under Xvfb and clicks it with xdotool, as a player's mouse
# would, then prints what each run's save holds:
#   1. a fresh game past the tutorial (tests/fixtures/saves/tutorial-passed.json): Room 2, its upgrade panel's button (the bed), the close control;
#   2. from tests/fixtures/saves/rich.json (1000 money): the locked Room 3, its Build button,
#      then in the upgrade panel that follows the button (the bed) and the close control.
# Needs xvfb and xdotool (apt-get install -y xvfb xdotool) and a built build/release/hotel.
# Screenshots every 0.5 s land in the given folder.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-out/window-panels}
display=:${HOTEL_XVFB_DISPLAY:-78}
mkdir -p "$out"

. tools/xvfb-window.sh
start_xvfb "$display"

# play NAME SAVE CLICKS...: each click is "x,y" in window pixels of the 540 x 960 window,
# top-left origin, one second apart after the first at 2 s.
play() {
  local name=$1 save=$2
  shift 2
  local data="$out/$name/data"
  rm -rf "$out/$name"
  mkdir -p "$data/saves" "$out/$name/shots"
  [ -n "$save" ] && cp "$save" "$data/saves/save.json"
  build/release/hotel --seconds 9 --data-dir "$data" --screenshot-every 0.5 "$out/$name/shots" &
  local game=$! window
  window=$(wait_for_window)
  sleep 2
  for click in "$@"; do
    xdotool mousemove --window "$window" "${click%,*}" "${click#*,}" click 1
    sleep 1
  done
  wait "$game"
  python3 - "$data/saves/save.json" <<'PY'
import json, sys
save = json.load(open(sys.argv[1]))
print("money", save["Money"], {d["ID"]: d["Parts"] for d in save["UpgradableDatas"]})
PY
}

# Room 2, the upgrade button, the close control.
play buy tests/fixtures/saves/tutorial-passed.json 213,220 270,750 482,392
# Room 3, Build, the upgrade button, the close control.
play unlock tests/fixtures/saves/rich.json 325,220 270,713 270,750 482,392
