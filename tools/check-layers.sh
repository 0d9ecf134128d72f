#!/usr/bin/env bash
# Checks that includes point down the layers, and prints each offending file and line:
#   - an engine folder includes only its own folder and the folders listed before it below;
#   - engine/ never includes a header of game/ or app/;
#   - game/ never includes an SDL, Recast or Detour header.
# With --graph, prints which engine folder includes which instead.
set -euo pipefail
cd "$(dirname "$0")/.."

# The engine's folders, lowest first. A new folder takes its place here (and in the README).
layers=(Services Math Object Events Tasks Core Scene Audio Render Skeleton Tween Animation
        Navigation Path Physics Input Platform UI)

declare -A rank
for i in "${!layers[@]}"; do
  rank[${layers[$i]}]=$i
done

# Lines "file:line:folder-included" for every engine include of an engine file.
engine_includes() {
  grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"engine/' engine |
    sed -E 's|^([^:]+):([0-9]+):.*"engine/([^/"]+)/.*|\1:\2:\3|'
}

if [ "${1:-}" = "--graph" ]; then
  engine_includes | awk -F: '{ split($1, p, "/"); if (p[2] != $3) print p[2] " -> " $3 }' |
    sort -u | awk '{ a[$1] = a[$1] (a[$1] ? ", " : "") $3 } END { for (k in a) print k " -> " a[k] }' |
    sort
  exit 0
fi

failed=0
report() {
  echo "layer check: $1" >&2
  failed=1
}

while IFS=: read -r file line included; do
  folder=$(echo "$file" | cut -d/ -f2)
  if [ -z "${rank[$folder]+x}" ]; then
    report "$file: the folder engine/$folder has no place in the layers of tools/check-layers.sh"
    continue
  fi
  if [ -z "${rank[$included]+x}" ]; then
    report "$file:$line: includes engine/$included, which has no place in the layers"
  elif [ "${rank[$included]}" -gt "${rank[$folder]}" ]; then
    report "$file:$line: engine/$folder includes the higher layer engine/$included"
  fi
done < <(engine_includes)

while IFS= read -r hit; do
  report "$hit: the engine includes the game or the program"
done < <(grep -rnE --include='*.h' --include='*.cpp' \
  '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](game|app)/' engine | cut -d: -f1,2)

while IFS= read -r hit; do
  report "$hit: the game includes SDL, Recast or Detour"
done < <(grep -rnE --include='*.h' --include='*.cpp' \
  '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL2?[/_.]|Recast|Detour|recastnavigation/)' \
  game | cut -d: -f1,2)

if [ "$failed" -ne 0 ]; then
  echo "layer check failed; the layers, lowest first: ${layers[*]}" >&2
  exit 1
fi
echo "layer check: ok"
