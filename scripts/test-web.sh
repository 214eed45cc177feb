#!/usr/bin/env bash
# Builds the toolkit-free core (numtext/, table/, window/) and its tests as
# WebAssembly with Debian's emscripten (scripts/build-web-core.sh) and runs
# them under Node through ctest, as the Windows build's run under Wine; then
# builds the page (scripts/build-web.sh) and tests it in Chromium, and a
# subset of its cases in Firefox ESR and WebKitGTK (scripts/test-engines.sh).
# Works as root without a display (CI).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${KB_WEB_BUILD:-build-wasm}
JOBS=${JOBS:-2}

bash scripts/setup.sh test
bash scripts/build-web-core.sh

echo "== the core's tests as WebAssembly under Node"
ctest --test-dir "$BUILD" --output-on-failure -j"$JOBS" --timeout 300

# The page in a real browser: Playwright's runner (from web/package-lock.json)
# driving Debian's Chromium against the built page on 127.0.0.1.
bash scripts/build-web.sh
echo "== the page in Chromium (Playwright)"
(
  cd web
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
  npx playwright test
)

# The same page in Firefox ESR and WebKitGTK: the cases of web/engines/.
bash scripts/test-engines.sh
