#!/usr/bin/env bash
# Measures the drawing of one frame of the game in a 1080 x 1920 window on SDL's accelerated
# renderer (software OpenGL, Mesa's llvmpipe, under a virtual X server of its own), the program
# held to two cores with taskset: RUNS launches (default 5) with a fresh data folder each,
# every frame drawn from the 4th simulated second to the 10th measured. Prints each run's line
# and the median of the runs' median drawing times, and the peak memory (maximum resident set
# size) of each run. HOTEL=path measures another build; CORES=list other cores (taskset -c);
# SAVE=file starts each run from a copy of that save (tests/fixtures/saves/second-hotel.json:
# the second hotel) instead of a fresh game.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
hotel=${HOTEL:-build/release/hotel}
cores=${CORES:-0,1}
tools/setup.sh xvfb
work=$(mktemp -d)
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1200x2000x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
sleep 1
export DISPLAY=$display SDL_AUDIODRIVER=dummy
medians=()
peaks=()
for run in $(seq 1 "$runs"); do
  log="$work/run-$run.log"
  if [ -n "${SAVE:-}" ]; then
    mkdir -p "$work/data-$run/saves"
    cp "$SAVE" "$work/data-$run/saves/save.json"
  fi
  /usr/bin/time -f 'peak %M KB' -o "$work/time-$run" \
    taskset -c "$cores" "$hotel" --size 1080x1920 --seconds 10 --frame-times 4 \
    --data-dir "$work/data-$run" >"$log" 2>&1 || true
  line=$(grep 'frame times:' "$log" | sed 's/^\[info\] //' || true)
  if [ -z "$line" ]; then
    echo "run $run measured nothing; the program said:" >&2
    tail -5 "$log" >&2
    exit 1
  fi
  peak=$(awk '/peak/ {print $2}' "$work/time-$run")
  echo "== run $run: $line; peak memory $((peak / 1024)) MB"
  medians+=("$(sed 's/.*drawing median \([0-9.]*\) ms.*/\1/' <<<"$line")")
  peaks+=("$((peak / 1024))")
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }
echo "== drawing a frame: median $(median "${medians[@]}") ms of ${runs} runs (${medians[*]});" \
  "peak memory median $(median "${peaks[@]}") MB (${peaks[*]})"
