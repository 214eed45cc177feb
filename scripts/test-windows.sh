#!/usr/bin/env bash
# Builds the Qt-free core (numtext, table) and its tests as 64-bit Windows
# executables with mingw-w64 and runs them under Wine: once in the caller's
# locale, with the Windows separator test once per locale, and once more with
# a German user locale, whose separators the start-up load puts in force,
# to show that no other result depends on it.
# Works as root without a display or standard input (CI).
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=${JOBS:-2}
BUILD=${KB_WIN_BUILD:-build-win}

KB_WITH_WINDOWS=1 bash scripts/setup.sh

echo "== configure $BUILD (mingw-w64, GoogleTest from source)"
cmake -S . -B "$BUILD" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKB_BUILD_APP=OFF -DKB_BUILD_BENCH=OFF \
  -DKB_GTEST_SOURCE=/usr/src/googletest >/dev/null
cmake --build "$BUILD" -j"$JOBS"

# The same prefix as the emulator in the toolchain file uses.
export WINEPREFIX="$PWD/$BUILD/wine-prefix" WINEDEBUG=-all
WINE=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
WINESERVER=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
[[ -x $WINE && -x $WINESERVER ]] || { echo "no Wine found" >&2; exit 1; }

if [[ ! -f $WINEPREFIX/system.reg ]]; then
  echo "== wineboot in $WINEPREFIX"
  # No Mono or Gecko: nothing here needs them, and their installers would ask.
  WINEDLLOVERRIDES="mscoree,mshtml=" "$WINE" wineboot -i </dev/null
fi
# One server for all the test processes of this prefix, ended on exit (the
# one left from wineboot first saves the new prefix and stops). Wine's own
# background processes are started here too: started by the first test they
# would hold its output pipe open, and ctest would wait for them.
"$WINESERVER" -w </dev/null
"$WINESERVER" -p </dev/null
trap '"$WINESERVER" -k 2>/dev/null || true' EXIT
"$WINE" wineboot </dev/null >/dev/null 2>&1

echo "== tests under Wine, German user locale (all but the per-locale separator runs)"
LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 \
  ctest --test-dir "$BUILD" --output-on-failure -j"$JOBS" --timeout 300 -LE windows

echo "== tests under Wine"
ctest --test-dir "$BUILD" --output-on-failure -j"$JOBS" --timeout 300
