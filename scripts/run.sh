#!/usr/bin/env bash
# Installs what is missing, builds Kurvenblick and starts it on the current display.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"${JOBS:-2}" --target kurvenblick
exec ./build/qt/kurvenblick
