#!/usr/bin/env bash
# The program's command line: --version and --help print to stdout and end
# with 0 without any display; with no display to open the program says so in
# one line naming DISPLAY and WAYLAND_DISPLAY and ends with 1 (no abort);
# Qt's own options still reach Qt: -platform offscreen starts without a
# display, and -display names the X server a normal start opens its window on.
# Every wait is bounded.
#
#   command_line_test.sh PATH/TO/kurvenblick VERSION
set -u

program=${1:?usage: command_line_test.sh PATH/TO/kurvenblick VERSION}
version=${2:?usage: command_line_test.sh PATH/TO/kurvenblick VERSION}
for tool in Xvfb xdpyinfo xdotool timeout; do
  command -v "$tool" >/dev/null || { echo "command line: $tool is missing"; exit 1; }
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

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }

# No display of any kind, and Qt left to choose its platform itself.
export XDG_RUNTIME_DIR=$work
unset DISPLAY WAYLAND_DISPLAY WAYLAND_SOCKET QT_QPA_PLATFORM

# Runs the program bounded by 30 s; sets code, out and err.
run() {
  timeout 30 "$program" "$@" >"$work/out" 2>"$work/err" </dev/null
  code=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
}

run --version
[[ $code == 0 ]] && ok "--version ends with 0" || fail "--version: exit code $code, stderr: $err"
[[ $out == "kurvenblick $version" ]] && ok "--version prints \"$out\"" || fail "--version printed \"$out\", not \"kurvenblick $version\""
[[ -z $err ]] || fail "--version wrote to stderr: $err"

run --help
[[ $code == 0 ]] && ok "--help ends with 0" || fail "--help: exit code $code, stderr: $err"
for word in --help --version -platform DISPLAY WAYLAND_DISPLAY; do
  grep -qe "$word" <<<"$out" || fail "--help does not mention $word: $out"
done
(($(wc -l <<<"$out") >= 5)) && ok "--help prints $(wc -l <<<"$out") lines of usage" || fail "--help printed only: $out"
[[ -z $err ]] || fail "--help wrote to stderr: $err"

# No display: one line on stderr, exit code 1, nothing from Qt's plugin loader.
run
if [[ $code == 1 && -z $out && $(wc -l <"$work/err") == 1 && $err == *DISPLAY* && $err == *WAYLAND_DISPLAY* ]] \
   && ! grep -qi 'reinstall\|plugin' "$work/err"; then
  ok "no display: exit code 1 and one line naming DISPLAY and WAYLAND_DISPLAY: $err"
else
  fail "no display: exit code $code (want 1), stdout \"$out\", stderr: $err"
fi

# A display number that no server listens on.
n=600
while [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]]; do n=$((n + 1)); done
DISPLAY=:$n run
if [[ $code == 1 && $(wc -l <"$work/err") == 1 && $err == *"DISPLAY :$n does not answer"* && $err == *WAYLAND_DISPLAY* ]]; then
  ok "a display that does not answer: exit code 1 and one line: $err"
else
  fail "DISPLAY=:$n (no server): exit code $code (want 1), stderr: $err"
fi
WAYLAND_DISPLAY=wayland-kb-none run -platform wayland
if [[ $code == 1 && $(wc -l <"$work/err") == 1 && $err == *"WAYLAND_DISPLAY wayland-kb-none does not answer"* ]]; then
  ok "-platform wayland with no compositor: exit code 1 and one line: $err"
else
  fail "-platform wayland, WAYLAND_DISPLAY=wayland-kb-none: exit code $code (want 1), stderr: $err"
fi

# Qt's -platform: offscreen needs no display, so the window starts. It has
# started once the process has loaded Qt's offscreen plugin and runs on.
"$program" -platform offscreen >"$work/offscreen.log" 2>&1 </dev/null &
app_pid=$!
offscreen_loaded() { grep -q 'libqoffscreen\.so' "/proc/$app_pid/maps"; }
if kb_wait_for 30 "the offscreen platform plugin in the program" offscreen_loaded && kill -0 "$app_pid" 2>/dev/null; then
  ok "-platform offscreen starts without a display"
else
  wait "$app_pid" 2>/dev/null
  fail "-platform offscreen without a display: exit code $?, output: $(cat "$work/offscreen.log")"
fi
kill "$app_pid" 2>/dev/null
wait "$app_pid" 2>/dev/null
app_pid=

# A normal start on an X server named only by Qt's -display: the window
# appears, and Alt+C ends the program with 0.
if kb_xvfb_start "$work"; then
  x_display=$DISPLAY
  unset DISPLAY
  "$program" -display "$x_display" >"$work/app.log" 2>&1 </dev/null &
  app_pid=$!
  window=
  find_window() {
    local id
    for id in $(DISPLAY=$x_display xdotool search --onlyvisible --name '^Kurvenblick$' 2>/dev/null); do
      window=$id
      return 0
    done
    return 1
  }
  focus_is() { [[ $(DISPLAY=$x_display xdotool getwindowfocus 2>/dev/null) == "$window" ]]; }
  alive() { kill -0 "$app_pid" 2>/dev/null; }
  if kb_wait_for 30 "the window Kurvenblick on $x_display" find_window; then
    DISPLAY=$x_display timeout 10 xdotool windowfocus --sync "$window" >/dev/null 2>&1
    if kb_wait_for 20 "the focus on the window Kurvenblick" focus_is; then
      DISPLAY=$x_display timeout 10 xdotool key alt+c
      if kb_wait_for 20 "the program to end after Alt+C" bash -c "! kill -0 $app_pid"; then
        wait "$app_pid"
        code=$?
        app_pid=
        [[ $code == 0 ]] && ok "-display $x_display: the window opens, Alt+C ends with 0" || fail "-display $x_display: exit code $code after Alt+C"
      else
        fail "-display $x_display: still running 20 s after Alt+C"
      fi
    else
      fail "-display $x_display: the window did not get the focus"
    fi
  else
    alive || { wait "$app_pid"; echo "exit code $?"; app_pid=; }
    fail "-display $x_display: no window Kurvenblick: $(cat "$work/app.log")"
  fi
else
  fail "no X server for the normal start"
fi

if ((failures)); then
  echo "command line: $failures failed"
  exit 1
fi
echo "command line: all passed"
