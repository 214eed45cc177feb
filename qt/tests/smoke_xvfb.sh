#!/usr/bin/env bash
# The real program on a private X server: its window appears with the caption
# "Kurvenblick"; Alt+C (and Alt+Shift+C) ends it with exit code 0; a field
# that holds no number brings up the error dialog, OK goes back to the window
# and Abort ends the program with exit code 0. Every wait is bounded, and the X server is always
# stopped.
#
#   smoke_xvfb.sh PATH/TO/kurvenblick
set -u

program=${1:?usage: smoke_xvfb.sh PATH/TO/kurvenblick}
for tool in Xvfb xdpyinfo xdotool timeout; do
  command -v "$tool" >/dev/null || { echo "smoke: $tool is missing"; exit 1; }
done

work=$(mktemp -d)
app_pid=
# shellcheck source=../../scripts/xvfb.sh
source "$(dirname "$0")/../../scripts/xvfb.sh"
cleanup() {
  [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null
  kb_xvfb_stop
  rm -rf "$work"
}
trap cleanup EXIT

kb_xvfb_start "$work" || { echo "smoke: no X server"; exit 1; }
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
export XDG_RUNTIME_DIR=$work

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Waits at most 20 s for a visible window named exactly $1; prints its id.
# (xdotool matches names without regard to case: "kurvenblick", the dialog's
# title, would also find the main window "Kurvenblick".)
find_window() {
  local id
  for _ in $(seq 200); do
    for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
      if [[ $(xdotool getwindowname "$id" 2>/dev/null) == "$1" ]]; then
        echo "$id"
        return
      fi
    done
    sleep 0.1
  done
}

# Waits at most 20 s for the program to end; sets app_code to its exit code,
# or to "still running". In this shell, not in a $(...) subshell: only the
# shell that started the program can wait for it, and a subshell asked after
# the program ended gets no exit code.
await_exit() {
  app_code="still running"
  for _ in $(seq 200); do
    if ! kill -0 "$app_pid" 2>/dev/null; then
      wait "$app_pid"
      app_code=$?
      app_pid=
      return
    fi
    sleep 0.1
  done
}

start_app() {
  "$program" >"$work/app.log" 2>&1 &
  app_pid=$!
  window=$(find_window Kurvenblick)
  if [[ -z $window ]]; then
    fail "no window with the caption Kurvenblick within 20 s"
    return 1
  fi
  # Keys go to the window that holds the X input focus. Once the server
  # reports it on our window, the focus-in event is queued ahead of every key
  # sent later, so the program has made its first control the focus before
  # it reads the first key.
  timeout 10 xdotool windowfocus --sync "$window" >/dev/null 2>&1
  if ! kb_wait_for 20 "the focus on the window Kurvenblick" focus_is "$window"; then
    fail "the window Kurvenblick did not get the focus"
    return 1
  fi
}

focus_is() { [[ $(xdotool getwindowfocus 2>/dev/null) == "$1" ]]; }

keys() { timeout 10 xdotool key --delay 30 "$@"; }

for chord in alt+c alt+shift+c; do
  if start_app; then
    keys "$chord"
    await_exit; code=$app_code
    [[ $code == 0 ]] && echo "ok: $chord ends the program with exit code 0" || fail "$chord: exit code $code (after 20 s)"
  fi
  [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
  app_pid=
done

# Waits at most 20 s until no visible window is named exactly $1.
wait_gone() {
  local id seen
  for _ in $(seq 200); do
    seen=
    for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
      [[ $(xdotool getwindowname "$id" 2>/dev/null) == "$1" ]] && seen=1
    done
    [[ -z $seen ]] && return 0
    sleep 0.1
  done
  return 1
}

# Waits for the error dialog (title kurvenblick) and for the focus on it;
# $1 says which one in a failure.
await_dialog() {
  dialog=$(find_window kurvenblick)
  if [[ -z $dialog ]]; then
    fail "$1: no error dialog with the title kurvenblick within 20 s"
    return 1
  fi
  kb_wait_for 20 "the focus on the error dialog" focus_is "$dialog" || { fail "$1: the dialog did not get the focus"; return 1; }
}

if start_app; then
  # From "Berechnungen": six steps to e_a, type there, four steps back, Enter.
  keys Tab Tab Tab Tab Tab Tab a b c Tab Tab Tab Tab Return
  if await_dialog "Enter on Berechnungen with abc in e_a"; then
    echo "ok: the error dialog appeared"
    # OK is preselected: Enter goes on, and the focus is back on "Berechnungen".
    keys Return
    if ! wait_gone kurvenblick; then
      fail "the dialog was still there 20 s after OK"
    elif ! kb_wait_for 20 "the focus back on the window Kurvenblick" focus_is "$window"; then
      fail "the focus did not come back to the window after OK"
    else
      keys Return
      if await_dialog "Enter after OK"; then
        echo "ok: OK goes on; Enter on Berechnungen reports the same field again"
        # The next button after OK is Abort.
        keys Tab space
        await_exit; code=$app_code
        [[ $code == 0 ]] && echo "ok: Abort ends the program with exit code 0" || fail "Abort: exit code $code"
      fi
    fi
  fi
fi

if ((failures)); then
  echo "--- program output"; cat "$work/app.log"
  echo "smoke: $failures failed"
  exit 1
fi
echo "smoke: all passed"
