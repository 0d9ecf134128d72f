#!/usr/bin/env bash
# Builds the browser build into build/web/: the page (index.html, main.js), the program
# (hotel.js, hotel.wasm), the packed assets (hotel.data, from assets/ and the font), the web app
# manifest with its icons, the service worker and files.json (the files' sizes). Installs what
# it needs first; the libraries come from tools/web-deps.sh (built once, then cached).
set -euo pipefail
cd "$(dirname "$0")/.."

# emscripten's link step runs its JavaScript optimizer, which needs Debian's acorn; chromium
# draws the icons.
tools/setup.sh emscripten node-acorn xz-utils dpkg-dev chromium
export NODE_PATH
NODE_PATH=$(dirname "$(dirname "$(dpkg -L node-acorn | grep -m1 "/acorn/package.json$")")")
jobs=${HOTEL_JOBS:-$(nproc)}

deps=$(tools/web-deps.sh)
build=build/web-cmake
emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHOTEL_WERROR=ON \
  -DHOTEL_WEB_DEPS="$deps" >/dev/null
cmake --build "$build" -j "$jobs" --target hotel

out=build/web
rm -rf "$out"
mkdir -p "$out"
cp "$build"/hotel.js "$build"/hotel.wasm "$build"/hotel.data "$out"/
cp web/index.html web/main.js web/manifest.webmanifest "$out"/
cp assets/images/splash-logo.svg "$out"/icon.svg

# The icons as pictures too, for launchers that take no SVG.
chromium_bin=$(command -v chromium || command -v chromium-browser)
for size in 192 512; do
  cat >"$out/icon-page.html" <<EOF
<html><body style="margin:0;background:transparent">
<img src="icon.svg" style="width:${size}px;height:${size}px;display:block"></body></html>
EOF
  "$chromium_bin" --headless --no-sandbox --disable-gpu --hide-scrollbars \
    --default-background-color=00000000 --window-size="$size,$size" \
    --screenshot="$PWD/$out/icon-$size.png" "file://$PWD/$out/icon-page.html" >/dev/null 2>&1
  [ -s "$out/icon-$size.png" ] || { echo "web: the $size px icon was not drawn" >&2; exit 1; }
done
rm -f "$out/icon-page.html"

size_of() { stat -c %s "$out/$1"; }
version=$(cat "$out"/hotel.js "$out"/hotel.wasm "$out"/hotel.data "$out"/main.js "$out"/index.html |
  sha256sum | cut -c1-16)
cat >"$out/files.json" <<EOF
{"version": "$version", "files": {"hotel.js": $(size_of hotel.js), "hotel.wasm": $(size_of hotel.wasm), "hotel.data": $(size_of hotel.data)}}
EOF
sed "s/@VERSION@/$version/" web/sw.js >"$out/sw.js"
echo "web: $out/ is ready ($(du -sh "$out" | cut -f1)); serve it with: python3 -m http.server -d $out"
