# A private Xvfb and a Wine server with its desktop process on it, for the
# scripts that run kurvenblick.exe outside the test run (screenshot,
# benchmark). Source it, then:
#
#   kb_wine_session_start BUILD_DIR WORK_DIR [SCREEN]   exports DISPLAY, WINE, WINEPREFIX
#                                                      (SCREEN as for Xvfb, default 1280x1024x24)
#   kb_wine_session_stop
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb.sh"

kb_wine_session_start() {
  local build=$1 work=$2 screen=${3:-1280x1024x24}
  export WINEPREFIX="$PWD/$build/wine-prefix" WINEDEBUG=-all
  WINE=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
  KB_WINESERVER=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
  export WINE
  # A server of this prefix left from elsewhere would keep its desktop on another display.
  "$KB_WINESERVER" -k 2>/dev/null || true
  kb_xvfb_start "$work" "$screen" || return 1
  if [[ ! -f $WINEPREFIX/system.reg ]]; then
    WINEDLLOVERRIDES="mscoree,mshtml=" "$WINE" wineboot -i </dev/null >/dev/null 2>&1
  fi
  "$KB_WINESERVER" -w </dev/null
  "$KB_WINESERVER" -p </dev/null
  "$WINE" wineboot </dev/null >/dev/null 2>&1
  "$WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
}

kb_wine_session_stop() {
  [[ -n ${KB_WINESERVER:-} ]] && "$KB_WINESERVER" -k 2>/dev/null
  kb_xvfb_stop
}
