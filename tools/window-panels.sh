#!/usr/bin/env bash
# Plays the game in a real window under Xvfb and clicks it with xdotool, as a player's mouse
# would, then prints what each run's save holds:
#   1. a fresh game past the tutorial (tests/fixtures/saves/tutorial-passed.json): the locked
#      Room 2, its Build button, then in the upgrade panel that follows the lamp's entry, the
#      button and the close control;
#   2. from tests/fixtures/saves/rich.json (1000 money): the locked Room 3, its Build button,
#      then in the upgrade panel that follows the button (the bed) and the close control;
#   3. a fresh data folder: the tutorial, Room 1 and its button twice, the energy area and its
#      button once;
#   4. past the tutorial: Room 2, then Escape, then a click where the panel's button was (a
#      room built there would mean the panel stayed open; closed, it lands on the map).
#   5. one star short of the first hotel's target (tests/fixtures/saves/one-star-short.json):
#      Room 1, its upgrade button (the star): the transition plays and the second hotel comes
#      up; a click on the popup's Continue while the level-up still blocks input does nothing,
#      one after the block closes the popup; the save holds level 1 and the second hotel.
#   6. past the tutorial: the experience bar (its hint shows what is left to the next hotel),
#      then Room 2 and its Build button (the celebration), with coins flying from payments.
# Needs xvfb and xdotool (apt-get install -y xvfb xdotool) and a built build/release/hotel.
# Screenshots every 0.5 s land in the given folder.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-out/window-panels}
display=:${HOTEL_XVFB_DISPLAY:-78}
mkdir -p "$out"

. tools/xvfb-window.sh
start_xvfb "$display"

# play NAME SAVE SECONDS STEPS...: a step is a click at "x,y" in window pixels of the
# 540 x 960 window (top-left origin), "key:NAME" (an xdotool key name) or "wait:SECONDS"; a
# click or key is followed by one second, and the first step comes at 2 s.
play() {
  local name=$1 save=$2 seconds=$3
  shift 3
  local data="$out/$name/data"
  rm -rf "$out/$name"
  mkdir -p "$data/saves" "$out/$name/shots"
  [ -n "$save" ] && cp "$save" "$data/saves/save.json"
  # The clock of the fixtures' save time: no welcome-back popup covers the clicks.
  build/release/hotel --seconds "$seconds" --data-dir "$data" --clock 2026-12-24T12:00:00.0000000Z \
    --screenshot-every 0.5 "$out/$name/shots" &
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
  python3 - "$data/saves/save.json" <<'PY'
import json, sys
save = json.load(open(sys.argv[1]))
print("level", save["Level"], "money", save["Money"], "tutorial passed", save["TutorialPassed"],
      {d["ID"]: d["Parts"] for d in save["UpgradableDatas"]})
PY
}

# Room 2, Build, the lamp's entry, the upgrade button, the close control.
play buy tests/fixtures/saves/tutorial-passed.json 11 213,220 270,713 212,865 270,750 482,392
# Room 3, Build, the upgrade button, the close control.
play unlock tests/fixtures/saves/rich.json 9 325,220 270,713 270,750 482,392
# The tutorial: Room 1 where the camera took it, the framed button twice, the energy area,
# its button.
play tutorial "" 14 wait:1 167,330 wait:0.5 270,750 270,750 wait:2 375,360 wait:1 270,750
# Room 2, Escape, the button's place.
play escape tests/fixtures/saves/tutorial-passed.json 7 213,220 key:Escape 270,750
# Room 1, the star, Continue during the block (ignored), Continue after it.
play level-up tests/fixtures/saves/one-star-short.json 14 101,220 270,750 wait:3 270,628 wait:3 270,628
# The experience bar, Room 2, Build.
play words tests/fixtures/saves/tutorial-passed.json 7 300,37 213,220 270,713
