#!/usr/bin/env bash
# A click of 100000 rows in the window's layer, natively and as WebAssembly
# under Node in both of emscripten's exception modes, one after the other in
# one run: the median and the fastest of N clicks each.
#
#   bench/web_bench_click.sh [clicks]      (default 21)
#
# Builds build-bench-native, build-wasm-bench (-fwasm-exceptions) and
# build-wasm-bench-js (-fexceptions), the core and this program only.
set -euo pipefail
cd "$(dirname "$0")/.."
CLICKS=${1:-21}
JOBS=${JOBS:-2}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
NODE=$(command -v node || command -v nodejs)

cmake -S . -B build-bench-native -G Ninja -DCMAKE_BUILD_TYPE=Release -DKB_BUILD_APP=OFF >/dev/null
cmake --build build-bench-native -j"$JOBS" --target click_timing >/dev/null
for mode in wasm js; do
  flag=-fwasm-exceptions
  [[ $mode == js ]] && flag=-fexceptions
  dir=build-wasm-bench$([[ $mode == js ]] && echo -js || true)
  emcmake cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKB_BUILD_APP=OFF -DKB_BUILD_BENCH=ON \
    -DKB_WASM_EXCEPTIONS="$flag" -DKB_GTEST_SOURCE=/usr/src/googletest >/dev/null
  cmake --build "$dir" -j"$JOBS" --target click_timing >/dev/null
done

echo "native:                      $(build-bench-native/bench/click_timing "$CLICKS")"
echo "WebAssembly, wasm exceptions: $("$NODE" --no-experimental-fetch build-wasm-bench/bench/click_timing.js "$CLICKS")"
echo "WebAssembly, JS exceptions:   $("$NODE" --no-experimental-fetch build-wasm-bench-js/bench/click_timing.js "$CLICKS")"
