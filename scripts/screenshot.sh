#!/usr/bin/env bash
# Takes the README's screenshot of the Linux program: a German user's table
# of y = x^2 + 2x - 3 on -4..3 in steps of 0,25, with its curve and the
# analysis, on a private X server.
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

# From "Berechnungen" along the tab order: x1, x2, sw, a, b, c, then back
# to "Berechnungen" and Enter.
xdotool key --delay 20 Tab Tab Tab
xdotool type --delay 20 -- "-4"; xdotool key Tab
xdotool type --delay 20 -- "3"; xdotool key Tab
xdotool type --delay 20 -- "0,25"; xdotool key Tab
xdotool type --delay 20 -- "1"; xdotool key Tab
xdotool type --delay 20 -- "2"; xdotool key Tab
xdotool type --delay 20 -- "-3"; xdotool key --delay 20 Tab Tab
import -window "$id" "$work/before.png"
xdotool key Return

# The picture is taken once the window has changed and then holds still.
settled() {
  import -window "$id" "$work/now.png"
  ! compare -metric AE "$work/before.png" "$work/now.png" null: 2>/dev/null &&
    [[ -f $work/last.png ]] && compare -metric AE "$work/last.png" "$work/now.png" null: 2>/dev/null
  local same=$?
  cp "$work/now.png" "$work/last.png"
  return $same
}
kb_wait_for 20 "the table to appear and the window to settle" settled
cp "$work/now.png" "$out"
echo "$out"
