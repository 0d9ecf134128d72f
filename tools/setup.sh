#!/usr/bin/env bash
# Installs every Debian package the project needs, and those named as arguments. Quiet and quick
# when all are present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang-format
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  librecast-dev nlohmann-json3-dev libtweeny-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev  # the fuzz targets: libFuzzer and the sanitizers' runtimes
  libgl1-mesa-dri libegl-mesa0  # OpenGL in software: the window, and the offscreen GPU tests
  python3  # tools/make-sounds.py
  python3-matplotlib  # tools/bot-plot.py
)

# A tool that needs more names its packages as arguments (tools/web.sh: emscripten, chromium).
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
