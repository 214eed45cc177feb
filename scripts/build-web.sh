#!/usr/bin/env bash
# Builds the page into build-web/dist/ (index.html at its root): the
# WebAssembly core from build-wasm (scripts/build-web-core.sh's build), the
# page's HTML, CSS and modules, and the close button's glyph drawn by the
# program's own picture tool.
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=${JOBS:-2}
CORE=${KB_WEB_BUILD:-build-wasm}
OUT=build-web/dist

bash scripts/setup.sh web
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
if [[ ! -f $CORE/build.ninja ]]; then
  NODE=$(command -v node)
  emcmake cmake -S . -B "$CORE" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKB_BUILD_APP=OFF -DKB_BUILD_BENCH=OFF \
    -DKB_WASM_EXCEPTIONS=-fwasm-exceptions -DKB_GTEST_SOURCE=/usr/src/googletest \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=$NODE;--no-experimental-fetch" >/dev/null
fi
cmake --build "$CORE" -j"$JOBS" --target kurvenblick_core

# The pictures, natively: the same drawing the desktop programs carry.
if [[ ! -f build-web/pictures/build.ninja ]]; then
  cmake -S . -B build-web/pictures -G Ninja -DCMAKE_BUILD_TYPE=Release -DKB_BUILD_BENCH=OFF >/dev/null
fi
cmake --build build-web/pictures -j"$JOBS" --target kb_draw_pictures >/dev/null
mkdir -p build-web/pictures/out
build-web/pictures/qt/kb_draw_pictures build-web/pictures/out >/dev/null

rm -rf "$OUT"
mkdir -p "$OUT"
cp web/page/*.html web/page/*.css web/page/*.svg web/page/*.webmanifest "$OUT"/
for js in web/page/*.js; do [[ $js == *.template.js ]] || cp "$js" "$OUT"/; done
cp "$CORE"/web/kurvenblick_core.mjs "$CORE"/web/kurvenblick_core.wasm "$OUT"/
cp build-web/pictures/out/btn_close_*.png build-web/pictures/out/mainicon_*.png "$OUT"/

# The service worker: the build's files, and a cache named by their hash.
files=$(cd "$OUT" && ls | sort)
hash=$(cd "$OUT" && cat $files | sha256sum | cut -c1-16)
list=$(printf '%s\n' ./ $files | sed 's/.*/"&"/' | paste -sd, -)
sed -e "s|@BUILD_HASH@|$hash|" -e "s|@BUILD_FILES@|[$list]|" web/page/sw.template.js >"$OUT/sw.js"
# Brotli and gzip copies for servers that send them (web/serve.mjs does).
node web/precompress.mjs "$OUT"
echo "== built $OUT (build $hash)"
