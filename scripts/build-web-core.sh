#!/usr/bin/env bash
# Builds the toolkit-free core and its tests as WebAssembly into build-wasm
# (or $KB_WEB_BUILD) with Debian's emscripten: GoogleTest from source, the
# tests run by Node (ctest's emulator), C++ exceptions as native
# WebAssembly ones (KB_WASM_EXCEPTIONS=-fexceptions for emscripten's
# JavaScript ones).
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=${JOBS:-2}
BUILD=${KB_WEB_BUILD:-build-wasm}

bash scripts/setup.sh web

# emcc runs its JavaScript tools under the machine's Node, which finds
# Debian's acorn only here.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
NODE=$(command -v node || command -v nodejs) || { echo "no Node.js found" >&2; exit 1; }

echo "== configure $BUILD (emscripten, GoogleTest from source)"
# 3.1.6's loader takes Node's own fetch for the .wasm where Node has one,
# and fetch cannot read a file path.
emcmake cmake -S . -B "$BUILD" -G Ninja \
  -DCMAKE_BUILD_TYPE=Release \
  -DKB_BUILD_APP=OFF -DKB_BUILD_BENCH=OFF \
  -DKB_WASM_EXCEPTIONS="${KB_WASM_EXCEPTIONS:--fwasm-exceptions}" \
  -DKB_GTEST_SOURCE=/usr/src/googletest -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON \
  "-DCMAKE_CROSSCOMPILING_EMULATOR=$NODE;--no-experimental-fetch" >/dev/null
cmake --build "$BUILD" -j"$JOBS"
echo "== built $BUILD"
