#!/usr/bin/env bash
# Plays the welcome-back popup, the settings panel and the music in a real window under Xvfb,
# clicked with xdotool as a player's mouse would, and prints what each run left in its data
# folder and its log:
#   1. the built hotel (tests/fixtures/saves/built.json, saved 2026-12-24 12:00 UTC) with the
#      clock at 15:20: the welcome-back popup offers 3 h 20 min of earnings; Collect takes them.
#   2. past the tutorial: the HUD's gear, the music and battery-saver toggles, the close
#      control; the settings file holds them; then a second run on the same data folder opens
#      the panel again (its toggles show what was saved) and Escape closes it.
#   3. past the tutorial: the gear, then "Play the tutorial again": the tutorial circles Room 1.
# Needs xvfb and xdotool (apt-get install -y xvfb xdotool) and a built build/release/hotel.
# Screenshots every 0.5 s land in the given folder.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-out/window-comforts}
display=:${HOTEL_XVFB_DISPLAY:-79}
mkdir -p "$out"

. tools/xvfb-window.sh
start_xvfb "$display"

# play NAME SAVE SECONDS CLOCK STEPS...: SAVE is a record, or the data folder of an earlier run
# to go on from; as in tools/window-panels.sh, a step is a click at
# "x,y" in window pixels of the 540 x 960 window (top-left origin), "key:NAME" or
# "wait:SECONDS"; a click or key is followed by one second, and the first step comes at 2 s.
play() {
  local name=$1 save=$2 seconds=$3 clock=$4
  shift 4
  local data="$out/$name/data"
  rm -rf "$out/$name"
  mkdir -p "$data/saves" "$out/$name/shots"
  if [ -d "$save" ]; then
    cp -r "$save/." "$data/"  # a data folder of an earlier run
  elif [ -n "$save" ]; then
    cp "$save" "$data/saves/save.json"
  fi
  build/release/hotel --seconds "$seconds" --data-dir "$data" --clock "$clock" \
    --screenshot-every 0.5 "$out/$name/shots" 2>"$out/$name/log" &
  local game=$! window
  window=$(wait_for_window)
  sleep 2
  for step in "$@"; do
    case $step in
      wait:*) sleep "${step#wait:}" ;;
      key:*) xdotool key --window "$window" "${step#key:}" && sleep 1 ;;
      *) xdotool mousemove --window "$window" "${step%,*}" "${step#*,}" click 1 && sleep 1 ;;
    esac
  done
  wait "$game"
  echo "== $name"
  grep -E 'welcome back|settings|music|tutorial|vibration|warning|error' "$out/$name/log" || true
  python3 - "$data" <<'PY'
import json, os, sys
save = json.load(open(os.path.join(sys.argv[1], "saves", "save.json")))
print("money", save["Money"], "saved", save["SaveTime"])
settings = os.path.join(sys.argv[1], "saves", "settings.json")
if os.path.exists(settings):
    print("settings", json.load(open(settings)))
PY
}

# Back after 3 h 20 min: the popup, then Collect.
play welcome-back tests/fixtures/saves/built.json 7 2026-12-24T15:20:00.0000000Z wait:1 270,624
# The gear, Music, Battery saver, the close control; then the gear again and Escape.
play settings tests/fixtures/saves/tutorial-passed.json 8 2026-12-24T12:00:00.0000000Z \
  500,97 390,412 390,582 462,237
play settings-again "$out/settings/data" 6 2026-12-24T12:00:00.0000000Z 500,97 key:Escape
# The gear, then the tutorial again.
play tutorial-again tests/fixtures/saves/tutorial-passed.json 7 2026-12-24T12:00:00.0000000Z \
  500,97 270,711
