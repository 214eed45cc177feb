#!/usr/bin/env bash
# Draws the program's pictures into a folder with the Qt build's tools:
# every PNG kb_draw_pictures paints and the Windows program's icons packed
# from them by kb_make_ico.
#
#   scripts/draw-pictures.sh DRAW_PICTURES MAKE_ICO FOLDER
#   scripts/draw-pictures.sh                  (builds both in build/ and
#                                              redraws packaging/pictures)
#
# packaging/pictures is what the web and Windows builds take, so that they
# need no Qt; the Qt build's test app_pictures_kept checks that it holds
# what the tools draw now.
set -euo pipefail
cd "$(dirname "$0")/.."
if (($# == 0)); then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j"${JOBS:-2}" --target kb_draw_pictures kb_make_ico
  set -- build/qt/kb_draw_pictures build/qt/kb_make_ico packaging/pictures
fi
draw=$1 make_ico=$2 folder=$3
mkdir -p "$folder"
QT_QPA_PLATFORM=offscreen "$draw" "$folder"
icons=()
for size in 256 128 64 48 32 16; do icons+=("$folder/mainicon_$size.png"); done
"$make_ico" "$folder/mainicon.ico" "${icons[@]}" >/dev/null
for size in 16 24 32; do "$make_ico" "$folder/btn_close_$size.ico" "$folder/btn_close_$size.png" >/dev/null; done
