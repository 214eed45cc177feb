#!/usr/bin/env bash
# The full-screen plot's tests on a real X server of 1920 x 1080 pixels (the
# xcb platform, where showing full screen is the X server's business), at
# the density Qt reads there (96 dots per inch: the server sets no Xft.dpi).
# The X server is always stopped; the test run is bounded by timeout.
#
#   fullscreen_xvfb.sh PATH/TO/app_fullscreen_tests
set -u

tests=${1:?usage: fullscreen_xvfb.sh PATH/TO/app_fullscreen_tests}
command -v timeout >/dev/null || { echo "fullscreen: timeout is missing"; exit 1; }

work=$(mktemp -d)
# shellcheck source=../../scripts/xvfb.sh
source "$(dirname "$0")/../../scripts/xvfb.sh"
cleanup() {
  kb_xvfb_stop
  rm -rf "$work"
}
trap cleanup EXIT

kb_xvfb_start "$work" 1920x1080x24 || { echo "fullscreen: no X server"; exit 1; }
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb KB_SCREEN_DPI=96 XDG_RUNTIME_DIR=$work LC_ALL=C.UTF-8

timeout 100 "$tests"
status=$?
((status == 124)) && echo "fullscreen: the tests did not end within 100 s"
exit "$status"
