#!/usr/bin/env bash
# Installs what building and running the desktop program needs, builds
# Kurvenblick and starts it on the current display (KB_BUILD_ONLY=1: builds
# it and says where it is).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh desktop
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKB_BUILD_BENCH=OFF >/dev/null
cmake --build build -j"${JOBS:-2}" --target kurvenblick
if [[ ${KB_BUILD_ONLY:-0} == 1 ]]; then
  echo "built $PWD/build/qt/kurvenblick"
  exit 0
fi
exec ./build/qt/kurvenblick
