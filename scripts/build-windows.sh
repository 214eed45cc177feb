#!/usr/bin/env bash
# Builds the Windows program (win32/kurvenblick.exe, one statically linked
# file), its test driver and the Qt-free core's tests with mingw-w64 into
# build-win (or $KB_WIN_BUILD). Try it under Wine afterwards:
#
#   wine build-win/win32/kurvenblick.exe     (Debian: /usr/lib/wine/wine64)
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=${JOBS:-2}
BUILD=${KB_WIN_BUILD:-build-win}

bash scripts/setup.sh windows

echo "== configure $BUILD (mingw-w64, GoogleTest from source)"
cmake -S . -B "$BUILD" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKB_BUILD_APP=ON -DKB_BUILD_BENCH=OFF \
  -DKB_GTEST_SOURCE=/usr/src/googletest -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON >/dev/null
cmake --build "$BUILD" -j"$JOBS"
echo "== built $BUILD/win32/kurvenblick.exe"
