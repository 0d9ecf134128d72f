#!/usr/bin/env bash
# Plays the popup demo (build index 3) in a real window under Xvfb and clicks it with xdotool,
# as a player's mouse would: Open, OK during the fade-in (dropped), OK again (held 0.4 s), then
# waits for the fade-out. Prints the program's log and leaves screenshots in the given folder.
# Needs xvfb and xdotool (apt-get install -y xvfb xdotool) and a built build/release/hotel.
set -euo pipefail
cd "$(dirname "$0")/.."
shots=${1:-out/window-popup}
display=:${HOTEL_XVFB_DISPLAY:-77}
mkdir -p "$shots"

. tools/xvfb-window.sh
start_xvfb "$display"
build/release/hotel --scene 3 --seconds 8 --screenshot-every 0.25 "$shots" &
game=$!
window=$(wait_for_window)
sleep 1
# Window pixels of a 540 x 960 window, top-left origin: the Open button, then the popup's OK.
xdotool mousemove --window "$window" 270 810 click 1
sleep 0.2
xdotool mousemove --window "$window" 270 570 click 1
sleep 1.2
xdotool mousemove --window "$window" 270 570 mousedown 1
sleep 0.4
xdotool mouseup 1
wait "$game"
