#!/usr/bin/env bash
# Builds the libraries of the browser build (SDL2, SDL2_image, freetype, SDL2_ttf, SDL2_mixer,
# Recast and Detour) as static WebAssembly libraries from Debian's source packages, with only
# the parts the game uses, and prints the folder they are installed in.
#
# The folder is in a cache outside the work tree ($HOTEL_WEB_CACHE, default
# ~/.cache/hotel-web), named after the source packages' versions, the compiler's and this
# script's, so a rebuild and the next CI run on the same machine reuse it; a new machine builds
# it once. Progress goes to standard error; only the folder goes to standard output.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${HOTEL_JOBS:-$(nproc)}
cache=${HOTEL_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/hotel-web}
sources=(libsdl2 libsdl2-image freetype libsdl2-ttf libsdl2-mixer recastnavigation)

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

# apt-get source needs deb-src entries: the machine's own Debian entries, with their type
# changed, so the sources come from wherever its binary packages do.
ensure_source_entries() {
  local list=/etc/apt/sources.list.d/hotel-deb-src.sources
  local origin=/etc/apt/sources.list.d/debian.sources
  if apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version:'; then
    return
  fi
  if [ -f "$origin" ]; then
    sed 's/^Types:.*/Types: deb-src/' "$origin" | "${sudo_cmd[@]}" tee "$list" >/dev/null
  elif [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list |
      "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/hotel-deb-src.list >/dev/null
  else
    echo "web-deps: no Debian package source configured to derive a source entry from" >&2
    exit 1
  fi
  "${sudo_cmd[@]}" apt-get update -qq >&2
}

version_of() {
  apt-cache showsrc "$1" | awk '/^Version:/ { print $2; exit }'
}

ensure_source_entries
key_text="$(em++ --version | head -n 1)"$'\n'"$(sha256sum "$0" | cut -d' ' -f1)"
for s in "${sources[@]}"; do
  v=$(version_of "$s")
  [ -n "$v" ] || { echo "web-deps: no source package $s" >&2; exit 1; }
  key_text+=$'\n'"$s $v"
done
key=$(printf '%s' "$key_text" | sha256sum | cut -c1-16)
prefix="$cache/deps-$key"
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

echo "web-deps: building the browser build's libraries into $prefix (once per version)" >&2
work="$cache/work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work/src" "$prefix"
started=$SECONDS
(cd "$work/src" && apt-get source -qq --download-only "${sources[@]}" >&2 2>/dev/null)
for archive in "$work"/src/*.orig.tar.*; do
  tar -xf "$archive" -C "$work/src"
done
src_of() { find "$work/src" -maxdepth 1 -type d -name "$1" | head -n 1; }

common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix"
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF
  -DCMAKE_POSITION_INDEPENDENT_CODE=OFF -Wno-dev)

build() {
  local name=$1 dir=$2; shift 2
  local log="$work/$name.log"
  echo "web-deps: $name ($((SECONDS - started)) s)" >&2
  if ! { emcmake cmake -S "$dir" -B "$work/build-$name" "${common[@]}" "$@" &&
    cmake --build "$work/build-$name" -j "$jobs" &&
    cmake --install "$work/build-$name"; } >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "web-deps: $name failed; its log is $log" >&2
    exit 1
  fi
}

# SDL: video (WebGL), events, audio, timers and files; no threads (the page has none), no
# joysticks, haptics, sensors or power.
build sdl2 "$(src_of 'SDL2-*')" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_THREADS=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF \
  -DSDL_POWER=OFF -DSDL_LOCALE=OFF -DSDL_DISKAUDIO=OFF &
sdl_job=$!
# freetype and Recast do not need SDL: build them meanwhile.
(
  build freetype "$(src_of 'freetype-*')" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  build recast "$(src_of 'recastnavigation-*')" -DRECASTNAVIGATION_DEMO=OFF \
    -DRECASTNAVIGATION_TESTS=OFF -DRECASTNAVIGATION_EXAMPLES=OFF
) &
other_job=$!
wait "$sdl_job"
wait "$other_job"

# The game's images are SVG (nanosvg) and PNG (stb_image, and miniz to save screenshots).
build sdl2_image "$(src_of 'SDL2_image-*')" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON \
  -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF \
  -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
  -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF &
image_job=$!
build sdl2_ttf "$(src_of 'SDL2_ttf-*')" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
  -DSDL2TTF_HARFBUZZ=OFF &
ttf_job=$!
# The game's sounds are WAV clips: no music formats.
build sdl2_mixer "$(src_of 'SDL2_mixer-*')" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS= \
  -DSDL2MIXER_WAVE=ON &
mixer_job=$!
wait "$image_job"
wait "$ttf_job"
wait "$mixer_job"

touch "$prefix/.complete"
rm -rf "$work"
echo "web-deps: done in $((SECONDS - started)) s" >&2
echo "$prefix"
