#!/usr/bin/env bash
# The pictures kept in packaging/pictures (which the web and Windows builds
# take) are what the picture tools draw now, byte for byte, and nothing
# else: a change to the drawing that was not redrawn there fails here.
#
#   pictures_kept.sh DRAW_PICTURES MAKE_ICO KEPT_FOLDER
set -euo pipefail
draw=$1 make_ico=$2 kept=$3
here=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bash "$here/scripts/draw-pictures.sh" "$draw" "$make_ico" "$work"
drawn=$(cd "$work" && ls | sort | tr '\n' ' ')
listed=$(cd "$kept" && ls | sort | tr '\n' ' ')
failures=0
if [[ $drawn != "$listed" ]]; then
  echo "FAIL: the tools draw $drawn; $kept holds $listed"
  failures=1
fi
for file in "$work"/*; do
  name=${file##*/}
  if cmp -s "$file" "$kept/$name"; then
    echo "ok: $name"
  else
    echo "FAIL: $kept/$name is not what the tools draw now"
    failures=1
  fi
done
if ((failures)); then
  echo "redraw them with: bash scripts/draw-pictures.sh"
  exit 1
fi
