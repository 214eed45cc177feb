#!/usr/bin/env bash
# Start-up to the window shown, kurvenblick against a minimal Qt window
# program (and, for a second view, against one that shows a line of text),
# on a private Xvfb without a window manager.
#
#   bench/app_bench_startup.sh [BUILD_DIR] [RUNS]     (defaults: build, 20)
set -euo pipefail
build=${1:-build}
runs=${2:-20}
bench=$build/bench/app_bench_startup
for f in "$bench" "$build/qt/kurvenblick" "$build/bench/app_bench_minimal_window" "$build/bench/app_bench_minimal_text_window"; do
  [[ -x $f ]] || { echo "missing $f: build kurvenblick, app_bench_startup, app_bench_minimal_window, app_bench_minimal_text_window" >&2; exit 1; }
done

work=$(mktemp -d)
source "$(dirname "$0")/../scripts/xvfb.sh"
trap 'kb_xvfb_stop; rm -rf "$work"' EXIT
kb_xvfb_start "$work"
export XDG_RUNTIME_DIR=$work
unset QT_QPA_PLATFORM
timeout 600 "$bench" "$runs" "$build/qt/kurvenblick" Kurvenblick "$build/bench/app_bench_minimal_window" Minimal
timeout 600 "$bench" "$runs" "$build/qt/kurvenblick" Kurvenblick "$build/bench/app_bench_minimal_text_window" "Minimal with text"
