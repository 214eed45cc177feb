#!/usr/bin/env bash
# Takes docs/kurvenblick-windows.png: the Windows build under Wine on Xvfb at
# 96 dpi with a German user locale, after a click that made a table.
#
#   bash win32/tools/screenshot.sh [BUILD_DIR]     (default build-win, built by scripts/build-windows.sh)
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD=${1:-build-win}
command -v import >/dev/null || { echo "import (ImageMagick) is missing: bash scripts/setup.sh test" >&2; exit 1; }
source win32/tests/wine_session.sh
work=$(mktemp -d)
trap 'kb_wine_session_stop; rm -rf "$work"' EXIT
kb_wine_session_start "$BUILD" "$work"

LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 timeout 120 "$WINE" "$BUILD/win32/kb_win32_driver.exe" show \
  "$BUILD/win32/kurvenblick.exe" "$work/ready" "$work/done" </dev/null &
driver=$!
kb_wait_for 60 "the window with its table" test -s "$work/ready"
read -r x y w h <"$work/ready"
# One more moment for the plot's paint to reach the X server: wait until two
# grabs in a row are the same picture.
previous=
for _ in $(seq 1 50); do
  import -window root -crop "${w}x${h}+${x}+${y}" +repage "$work/shot.png"
  sum=$(md5sum <"$work/shot.png")
  [[ $sum == "$previous" ]] && break
  previous=$sum
  sleep 0.2
done
mkdir -p docs
cp "$work/shot.png" docs/kurvenblick-windows.png
touch "$work/done"
wait "$driver"
echo "wrote docs/kurvenblick-windows.png (${w}x${h})"
