#!/usr/bin/env bash
# Builds the page into build-web/dist/ (or $KB_PAGE_DIR; index.html at its root): the
# WebAssembly core from build-wasm (scripts/build-web-core.sh's build), the
# page's HTML, CSS and modules, and the program's icons and close glyph as
# its picture tool drew them (packaging/pictures). No Qt is needed.
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=${JOBS:-2}
CORE=${KB_WEB_BUILD:-build-wasm}
OUT=${KB_PAGE_DIR:-build-web/dist}

bash scripts/setup.sh web
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
if [[ ! -f $CORE/build.ninja ]]; then
  NODE=$(command -v node)
  emcmake cmake -S . -B "$CORE" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKB_BUILD_APP=OFF -DKB_BUILD_BENCH=OFF \
    -DKB_WASM_EXCEPTIONS=-fwasm-exceptions -DKB_GTEST_SOURCE=/usr/src/googletest -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=$NODE;--no-experimental-fetch" >/dev/null
fi
cmake --build "$CORE" -j"$JOBS" --target kurvenblick_core

rm -rf "$OUT"
mkdir -p "$OUT"
cp web/page/*.html web/page/*.css web/page/*.svg web/page/*.webmanifest "$OUT"/
for js in web/page/*.js; do [[ $js == *.template.js ]] || cp "$js" "$OUT"/; done
cp "$CORE"/web/kurvenblick_core.mjs "$CORE"/web/kurvenblick_core.wasm "$OUT"/
cp packaging/pictures/btn_close_*.png packaging/pictures/mainicon_*.png "$OUT"/

# The service worker: the build's files, and a cache named by their hash.
files=$(cd "$OUT" && ls | sort)
hash=$(cd "$OUT" && cat $files | sha256sum | cut -c1-16)
list=$(printf '%s\n' ./ $files | sed 's/.*/"&"/' | paste -sd, -)
sed -e "s|@BUILD_HASH@|$hash|" -e "s|@BUILD_FILES@|[$list]|" web/page/sw.template.js >"$OUT/sw.js"
# Brotli and gzip copies for servers that send them (web/serve.mjs does).
node web/precompress.mjs "$OUT"
echo "== built $OUT (build $hash)"
