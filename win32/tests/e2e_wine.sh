#!/usr/bin/env bash
# The end-to-end test of kurvenblick.exe under Wine: the driver starts the
# real program, types at it through SendInput and reads the window back.
# Runs at 96 dpi with a German user locale ("," and ".") and at 144 dpi with
# an American one ("." and ","), with the per-prefix density set in the
# registry before each start. The pictures the driver saves through the
# plot's context menu are read back by check_pictures.py and check_tables.py
# (Python's zlib and ImageMagick, not the program's code).
#
#   e2e_wine.sh BUILD_DIR
#
# Needs WINE, WINEPREFIX (booted, its server running) and DISPLAY (Xvfb).
set -euo pipefail
BUILD=$1
: "${WINE:?}" "${WINEPREFIX:?}" "${DISPLAY:?}"
EXE=$BUILD/win32/kurvenblick.exe
DRIVER=$BUILD/win32/kb_win32_driver.exe
for f in "$EXE" "$DRIVER"; do [[ -f $f ]] || { echo "missing $f" >&2; exit 1; }; done

set_dpi() {
  "$WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
}
run() {  # a bound on each run, beyond the driver's own bounded waits
  echo "== $*"
  timeout 300 "$WINE" "$DRIVER" "$@" </dev/null
}

pictures=$(mktemp -d)
winpath() { echo "Z:${1//\//\\}"; }
check_pictures() {  # DPI
  echo "== check_pictures.py $1"
  timeout 300 python3 "$(dirname "$0")/check_pictures.py" "$pictures" "$1"
}
check_tables() {  # DPI DECIMAL
  echo "== check_tables.py $1 $2"
  timeout 300 python3 "$(dirname "$0")/check_tables.py" "$pictures" "$1" "$2"
}

status=0
trap 'set_dpi 96; rm -rf "$pictures"' EXIT

set_dpi 96
LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 run check "$EXE" 96 , || status=1
LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 run grow "$EXE" 96 || status=1
LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 run altc "$EXE" || status=1
LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 run fullscreen "$EXE" 96 || status=1
LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 run scenario "$EXE" "$(winpath "$(realpath "$(dirname "$0")/../../window/tests/scenario.txt")")" || status=1
LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 run pictures "$EXE" 96 , "$(winpath "$pictures")" && check_pictures 96 || status=1
LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 run tables "$EXE" 96 , "$(winpath "$pictures")" && check_tables 96 , || status=1

set_dpi 144
LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 run check "$EXE" 144 . || status=1
LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 run grow "$EXE" 144 || status=1
LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 run close "$EXE" || status=1
LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 run fullscreen "$EXE" 144 || status=1
LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 run pictures "$EXE" 144 . "$(winpath "$pictures")" && check_pictures 144 || status=1
LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 run tables "$EXE" 144 . "$(winpath "$pictures")" && check_tables 144 . || status=1

if ((status)); then echo "end-to-end test under Wine: FAILED" >&2; else echo "end-to-end test under Wine: passed"; fi
exit $status
