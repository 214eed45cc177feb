#!/usr/bin/env bash
# Takes the README's screenshot of the Linux program: a German user's two
# functions, f(x) = 0,5x^2 - 2x - 6 on -4..8 in steps of 0,5 and then
# g(x) = -x^2 + 4 on -3..3 in steps of 0,25, both on the plot with g shown,
# on a private X server.
#
#   scripts/screenshot.sh [PROGRAM] [OUT.png]   (defaults: build/qt/kurvenblick, docs/kurvenblick-window.png)
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/qt/kurvenblick}
out=${2:-docs/kurvenblick-window.png}
for tool in xdotool import compare; do
  command -v "$tool" >/dev/null || { echo "screenshot: $tool is missing (xdotool, imagemagick)" >&2; exit 1; }
done

work=$(mktemp -d)
source scripts/xvfb.sh
app=
trap '[[ -n $app ]] && kill $app 2>/dev/null; kb_xvfb_stop; rm -rf "$work"' EXIT
kb_xvfb_start "$work" 1280x1024x24
export XDG_RUNTIME_DIR=$work
unset QT_QPA_PLATFORM

LC_ALL=de_DE.UTF-8 "$program" >"$work/app.log" 2>&1 &
app=$!
window_id() { xdotool search --onlyvisible --name '^Kurvenblick$' 2>/dev/null | head -n1; }
kb_wait_for 20 "the window Kurvenblick" bash -c "xdotool search --onlyvisible --name '^Kurvenblick\$' | grep -q ."
id=$(window_id)
xdotool windowfocus --sync "$id" >/dev/null 2>&1 || true
kb_wait_for 20 "the focus on the window" bash -c "[[ \$(xdotool getwindowfocus) == $id ]]"

# From "Berechnungen" along the tab order: x1, x2, sw, a, b, c (each field
# selects its text as it takes the focus, so typing replaces it), then back
# to "Berechnungen" and Enter.
click() {  # x1 x2 sw a b c
  xdotool key --delay 20 Tab Tab Tab
  for value in "$@"; do xdotool type --delay 20 -- "$value"; xdotool key Tab; done
  xdotool key --delay 20 Tab
  xdotool key Return
}

# The picture is taken once the window has changed and then holds still.
settled() {
  import -window "$id" "$work/now.png"
  ! compare -metric AE "$work/before.png" "$work/now.png" null: 2>/dev/null &&
    [[ -f $work/last.png ]] && compare -metric AE "$work/last.png" "$work/now.png" null: 2>/dev/null
  local same=$?
  cp "$work/now.png" "$work/last.png"
  return $same
}
import -window "$id" "$work/before.png"
click -4 8 0,5 0,5 -2 -6
kb_wait_for 20 "the first table to appear and the window to settle" settled
cp "$work/now.png" "$work/before.png"
rm -f "$work/last.png"
click -3 3 0,25 -1 0 4
kb_wait_for 20 "the second table to appear and the window to settle" settled
cp "$work/now.png" "$out"
echo "$out"
