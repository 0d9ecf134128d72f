# Sourced, from the repository's root, by the scripts that play the game in a real window under
# Xvfb; installs xvfb and xdotool when they are missing.
#   start_xvfb DISPLAY: starts a virtual X server there, stops it when the script exits, and
#     points DISPLAY at it (sound on the dummy driver).
#   wait_for_window: prints the id of the game's window once it has appeared, or fails after 5 s.

start_xvfb() {
  tools/setup.sh xvfb xdotool
  Xvfb "$1" -screen 0 1280x1024x24 >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill "$xvfb" 2>/dev/null || true' EXIT
  sleep 1
  export DISPLAY=$1 SDL_AUDIODRIVER=dummy
}

wait_for_window() {
  local window=""
  for _ in $(seq 50); do
    window=$(xdotool search --name Hotel 2>/dev/null | head -1 || true)
    [ -n "$window" ] && { echo "$window"; return 0; }
    sleep 0.1
  done
  echo "no window appeared" >&2
  return 1
}
