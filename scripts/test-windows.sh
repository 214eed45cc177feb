#!/usr/bin/env bash
# Builds the Windows program and the Qt-free core's and the window layer's
# tests as 64-bit Windows executables with mingw-w64 (scripts/build-windows.sh)
# and runs them under Wine: the tests once in the caller's locale, with the
# Windows separator test once per locale, and once more with a German user
# locale, whose separators the start-up load puts in force, to show that no
# other result depends on it; then the end-to-end test of kurvenblick.exe on
# a private Xvfb at 96 and 144 dpi.
# Works as root without a display or standard input (CI).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${KB_WIN_BUILD:-build-win}
JOBS=${JOBS:-2}

bash scripts/setup.sh test
bash scripts/build-windows.sh

# The same prefix as the emulator in the toolchain file uses.
export WINEPREFIX="$PWD/$BUILD/wine-prefix" WINEDEBUG=-all
WINE=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
WINESERVER=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
[[ -x $WINE && -x $WINESERVER ]] || { echo "no Wine found" >&2; exit 1; }
export WINE

# The program is one file: no DLL of the compiler's beside it, and it
# imports nothing but Windows' own libraries.
if ls "$BUILD"/win32/*.dll >/dev/null 2>&1; then echo "a DLL lies beside kurvenblick.exe" >&2; exit 1; fi
imports=$(x86_64-w64-mingw32-objdump -p "$BUILD/win32/kurvenblick.exe" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | sort)
for dll in $imports; do
  case $dll in
    kernel32.dll|user32.dll|gdi32.dll|comctl32.dll|msvcrt.dll|advapi32.dll) ;;
    *) echo "kurvenblick.exe imports $dll, which Windows does not bring" >&2; exit 1 ;;
  esac
done
echo "== kurvenblick.exe imports only:" $imports

# One X server for the whole run, started before Wine's desktop process so
# that every Wine process of this prefix, the desktop included, draws on it.
source scripts/xvfb.sh
work=$(mktemp -d)
cleanup() {
  "$WINESERVER" -k 2>/dev/null || true
  kb_xvfb_stop
  rm -rf "$work"
}
trap cleanup EXIT
# A screen of 1920x1080, the size the full-screen plot is checked on.
kb_xvfb_start "$work" 1920x1080x24

# A prefix that an earlier run made without a display keeps its server
# settings; the desktop process is started again below either way.
if [[ ! -f $WINEPREFIX/system.reg ]]; then
  echo "== wineboot in $WINEPREFIX"
  # No Mono or Gecko: nothing here needs them, and their installers would ask.
  WINEDLLOVERRIDES="mscoree,mshtml=" "$WINE" wineboot -i </dev/null
fi
# One server for all the test processes of this prefix, ended on exit (the
# one left from wineboot first saves the new prefix and stops). Wine's own
# background processes are started here too: started by the first test they
# would hold its output pipe open, and ctest would wait for them.
"$WINESERVER" -w </dev/null
"$WINESERVER" -p </dev/null
"$WINE" wineboot </dev/null >/dev/null 2>&1

# Every test runs once. A start that Wine ends before the program's main,
# with no output (seen once: failed at 0.00 s), is tried once more by the
# emulator (scripts/wine-emulator.sh), and the run lists each such start;
# a test that ran and failed fails the run.
wine_tests() {
  local status=0
  ctest --test-dir "$BUILD" --output-on-failure -j"$JOBS" --timeout 300 "$@" || status=$?
  grep -h '^wine-emulator.sh: ' "$BUILD/Testing/Temporary/LastTest.log" 2>/dev/null |
    sed 's/^/== started again: /' || true
  return "$status"
}

echo "== tests under Wine, German user locale (all but the per-locale separator runs)"
LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 wine_tests -LE windows

echo "== tests under Wine"
wine_tests

echo "== end-to-end test of kurvenblick.exe under Wine"
bash win32/tests/e2e_wine.sh "$BUILD"
