# A private X server for the scripts and tests that run a real window.
# Source it, then:
#
#   kb_xvfb_start WORK_DIR [WIDTHxHEIGHTxDEPTH]   starts Xvfb, exports DISPLAY
#   kb_xvfb_stop                                  stops it (also safe when none runs)
#   kb_wait_for SECONDS WHAT COMMAND...           runs COMMAND until it succeeds;
#                                                 says WHAT timed out otherwise
#
# The server runs with -noreset: without it, Xvfb resets whenever its last
# client disconnects (after every program run) and refuses connections while
# it does, so the next program fails to open the display at random.
# kb_xvfb_start returns only once the server accepts connections.

kb_xvfb_pid=

kb_wait_for() {
  local seconds=$1 what=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  while ! "$@" >/dev/null 2>&1; do
    if ((SECONDS >= deadline)); then
      echo "timed out after ${seconds}s waiting for $what" >&2
      return 1
    fi
    sleep 0.05
  done
}

kb_xvfb_start() {
  local work=$1 screen=${2:-1280x1024x24}
  local tool
  for tool in Xvfb xdpyinfo; do
    command -v "$tool" >/dev/null || { echo "xvfb: $tool is missing (scripts/setup.sh installs it)" >&2; return 1; }
  done
  # Xvfb picks a free display number itself and writes it to fd 3 once it listens.
  Xvfb -displayfd 3 -noreset -screen 0 "$screen" -nolisten tcp 3>"$work/xvfb.display" 2>"$work/xvfb.log" &
  kb_xvfb_pid=$!
  if ! kb_wait_for 20 "Xvfb to report its display number" test -s "$work/xvfb.display"; then
    cat "$work/xvfb.log" >&2
    kb_xvfb_stop
    return 1
  fi
  export DISPLAY=":$(head -n1 "$work/xvfb.display")"
  if ! kb_wait_for 20 "Xvfb on $DISPLAY to accept connections" xdpyinfo; then
    cat "$work/xvfb.log" >&2
    kb_xvfb_stop
    return 1
  fi
}

kb_xvfb_stop() {
  if [[ -n $kb_xvfb_pid ]]; then
    kill "$kb_xvfb_pid" 2>/dev/null
    wait "$kb_xvfb_pid" 2>/dev/null
    kb_xvfb_pid=
  fi
  return 0
}
