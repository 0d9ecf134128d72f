#!/usr/bin/env bash
# Checks that includes point down the layers, and prints each offending file and line:
#   - an engine folder includes only its own folder and the folders listed before it below;
#   - a game file includes only files of its own layer and of the game layers listed before it
#     below;
#   - engine/ never includes a header of game/ or app/;
#   - game/ never includes an SDL, Recast or Detour header.
# With --graph, prints which engine folder includes which instead.
set -euo pipefail
cd "$(dirname "$0")/.."

# The engine's folders, lowest first. A new folder takes its place here (and in the README).
layers=(Services Math Object Events Tasks Core Scene Audio Render Skeleton Tween Animation
        Navigation Path Physics Input Platform UI World)

declare -A rank
for i in "${!layers[@]}"; do
  rank[${layers[$i]}]=$i
done

# The game's layers, lowest first, in the folders of its documented layout: each a list of
# paths below game/, a folder or a file without its extension. A file takes the layer of the
# longest path that holds it. A new file or folder takes its place here (and in the README).
game_layers=(
  # 1. the scene-service base, unique identifiers and the resolution of duplicated components
  "Core/Singleton Core/DataAssets Core/DublicatedComponentsSolver"
  # 2. the record: the player's progress and the saved record of one area
  "Core/State/UserState Gameplay/Upgrades/UpgradableData Core/Settings/PlayerSettings"
  # 3. the save store: files and their configuration, for a record of any type it is given
  "Core/Save/LocalStorageDataSaver Core/Save/GameSaverConfig"
  # 4. the record's keepers: the service that loads and saves it, the one that holds it, and the
  #    start-up
  "Core/Save/GameSaver Core/State Core/Startup Core/Settings"
  # 5. the map's camera and the effects the simulation plays
  "WorldMap/WorldMapCameraController WorldMap/IWorldCameraUpdatedListener WorldMap/WorldMapFollow
   Utils/IDisposable Utils/Extensions Utils/LookCamera Utils/WaveAnimation Utils/RewardAnimation
   Utils/RewardEffectItem Utils/SFXGamePlayer Utils/CoinFlight Utils/MusicPlayer"
  # 6. the hotel and its characters: areas, items, rooms, the line, cars, guests, cleaners
  "Gameplay/Hotel Gameplay/HotelStats Gameplay/CharactersQueue Gameplay/Car
   Gameplay/ProgressBarController Gameplay/Core Gameplay/Character Gameplay/Upgrades
   Gameplay/AwayEarnings"
  # 7. the purchase rule
  "Gameplay/Upgrades/PurchaseRule"
  # 8. the interface: panels, popups, buttons, the HUD, the input blocker
  "Gameplay/Upgrades/UI Gameplay/UI Gameplay/UpgradePoolAnimation Utils/PopupBase
   Utils/PopupBackKey Utils/SkeletonButton Utils/EnergyAlert Utils/EventBlocker"
  # 9. the map: touch pan and pinch, and the camera's scripted moves
  "WorldMap"
  # 10. the flow: the game controller, the tutorial, the state dump, the type registry
  "Gameplay/Game Gameplay/StateDump Gameplay/Tutorials Gameplay/WelcomeBack Gameplay/SettingsMenu GameTypes"
)

# Sets `layer` to the index of the game layer of a path below game/ (a file, with or without
# its extension), or to nothing.
game_layer_of() {
  local path=${1%.*} best_length=-1 i entry
  layer=
  for i in "${!game_layers[@]}"; do
    for entry in ${game_layers[$i]}; do
      if [[ $path == "$entry" || $path == "$entry"/* ]] && [ ${#entry} -gt $best_length ]; then
        layer=$i
        best_length=${#entry}
      fi
    done
  done
}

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

declare -A game_rank
while IFS= read -r file; do
  path=${file#game/}
  game_layer_of "$path"
  if [ -z "$layer" ]; then
    report "$file: has no place in the game layers of tools/check-layers.sh"
  else
    game_rank[$path]=$layer
  fi
done < <(find game -name '*.h' -o -name '*.cpp' | sort)

while IFS=: read -r file line included; do
  from=${game_rank[${file#game/}]:-}
  to=${game_rank[$included]:-}
  if [ -z "$from" ]; then
    continue  # reported above
  elif [ -z "$to" ]; then
    report "$file:$line: includes game/$included, which is not a file of the game layers"
  elif [ "$to" -gt "$from" ]; then
    report "$file:$line: game layer $((from + 1)) includes game/$included of the higher layer $((to + 1))"
  fi
done < <(grep -rnE --include='*.h' --include='*.cpp' \
  '^[[:space:]]*#[[:space:]]*include[[:space:]]*"game/' game |
  sed -E 's|^([^:]+):([0-9]+):.*"game/([^"]+)".*|\1:\2:\3|')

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
  echo "layer check failed; the engine's layers, lowest first: ${layers[*]}" >&2
  echo "the game's layers are listed in tools/check-layers.sh" >&2
  exit 1
fi
echo "layer check: ok"
