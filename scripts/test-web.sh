#!/usr/bin/env bash
# Builds the toolkit-free core (numtext/, table/, window/) and its tests as
# WebAssembly with Debian's emscripten (scripts/build-web-core.sh) and runs
# them under Node through ctest, as the Windows build's run under Wine.
# Works as root without a display (CI).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${KB_WEB_BUILD:-build-wasm}
JOBS=${JOBS:-2}

bash scripts/build-web-core.sh

echo "== the core's tests as WebAssembly under Node"
ctest --test-dir "$BUILD" --output-on-failure -j"$JOBS" --timeout 300
