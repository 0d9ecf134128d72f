#!/usr/bin/env bash
# Measures the start-up in a window: RUNS launches (default 5) of the built program, each with
# a fresh data folder, under a virtual X server of its own when there is no display (Xvfb).
# Prints each run's steps, then the median time from launch to the end of the game scene's
# first frame. HOTEL=path measures another build. Sound goes to SDL's dummy driver unless
# AUDIO=system: then SDL looks for a sound card as it does for a player (on a machine without
# one, what that search costs the start-up shows).
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
hotel=${HOTEL:-build/release/hotel}
work=$(mktemp -d)
xvfb=
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  command -v Xvfb >/dev/null || { echo "no display and no Xvfb (apt-get install xvfb)" >&2; exit 1; }
  display=:$((90 + RANDOM % 100))
  Xvfb "$display" -screen 0 1280x1024x24 >/dev/null 2>&1 &
  xvfb=$!
  export DISPLAY=$display
  sleep 1
fi
if [ "${AUDIO:-}" = system ]; then
  unset SDL_AUDIODRIVER
else
  export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
fi
totals=()
for run in $(seq 1 "$runs"); do
  log="$work/run-$run.log"
  "$hotel" --seconds 2 --data-dir "$work/data-$run" --startup-times >"$log" 2>&1 || true
  echo "== run $run"
  grep 'start-up' "$log" | sed 's/^\[info\] //' || true
  total=$(grep "ran its first frame" "$log" | awk '{print $3}' || true)
  if [ -z "$total" ]; then
    echo "the game scene did not run its first frame; the program said:" >&2
    tail -5 "$log" >&2
    exit 1
  fi
  totals+=("$total")
done
median=$(printf '%s\n' "${totals[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}')
echo "== launch to the end of the game scene's first frame: median ${median} ms of ${runs} runs" \
  "(${totals[*]})"
