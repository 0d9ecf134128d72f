#!/usr/bin/env bash
# Plays the browser build (build/web, from tools/web.sh) in Debian's chromium, headless, through
# its DevTools protocol (puppeteer-core from npm, at the version of tests/web/package-lock.json;
# it downloads no browser): see tests/web/browser-test.mjs. The screenshot and the figures go
# to build/web-test/. Arguments go to the test (--only phone|desktop|damaged|refused|interrupted|plain).
set -euo pipefail
cd "$(dirname "$0")/.."
# A node and npm of another origin already on the machine will do.
needed=(chromium)
command -v node >/dev/null || needed+=(nodejs)
command -v npm >/dev/null || needed+=(npm)
tools/setup.sh "${needed[@]}"
if [ ! -d tests/web/node_modules/puppeteer-core ] ||
  [ tests/web/package-lock.json -nt tests/web/node_modules/.package-lock.json ]; then
  (cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
node tests/web/browser-test.mjs "$@"
