#!/usr/bin/env bash
# Start-up of kurvenblick.exe to its window shown, against the smallest Win32
# program showing one line of text, both under the same Wine on Xvfb, started
# alternately in one run; then clicks of 100000 rows under Wine, beside the
# same click on Linux when build/bench/app_bench_click is there.
#
#   bash bench/win32_bench_startup.sh [BUILD_DIR] [RUNS]    (default build-win 20)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build-win}
RUNS=${2:-20}
source win32/tests/wine_session.sh
work=$(mktemp -d)
trap 'kb_wine_session_stop; rm -rf "$work"' EXIT
kb_wine_session_start "$BUILD" "$work"
DRIVER=$BUILD/win32/kb_win32_driver.exe

echo "== start-up to the window shown under $("$WINE" --version), $RUNS runs each"
"$WINE" "$DRIVER" startup "$RUNS" "$BUILD/win32/kurvenblick.exe" Tfkurvenblick \
  "$BUILD/win32/kb_minimal_window.exe" KbMinimalWindow </dev/null

echo "== a click of 100000 rows under Wine"
"$WINE" "$DRIVER" click "$BUILD/win32/kurvenblick.exe" 7 </dev/null

if [[ -x build/bench/app_bench_click ]]; then
  echo "== the same click on Linux (build/bench/app_bench_click)"
  build/bench/app_bench_click --benchmark_min_time=0.5 2>/dev/null | grep -E "^(BM|Benchmark|-)" || true
fi
