#!/usr/bin/env bash
# Start-up of kurvenblick.exe to its window shown and to painted and idle,
# against a window of the same control kinds with the same manifest
# (kb_controls_anchor.exe) and against the smallest Win32 program showing one
# line of text, all under the same Wine on Xvfb, started alternately in one
# run; then clicks of 100000 rows under Wine, beside the same click on Linux
# when LINUX_BUILD/bench/app_bench_click is there; then the steps of exploring
# the plot with 10 million rows in the list, each to the painted plot.
#
#   bash bench/win32_bench_startup.sh [BUILD_DIR] [RUNS] [LINUX_BUILD]   (default build-win 20 build)
#
# KB_BEFORE_EXE=path/to/kurvenblick.exe adds an older build as another row,
# for before and after side by side; KB_EXPLORE=0 skips the exploring.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build-win}
RUNS=${2:-20}
LINUX_BUILD=${3:-build}
source win32/tests/wine_session.sh
work=$(mktemp -d)
trap 'kb_wine_session_stop; rm -rf "$work"' EXIT
kb_wine_session_start "$BUILD" "$work"
DRIVER=$BUILD/win32/kb_win32_driver.exe

before=()
if [[ -n ${KB_BEFORE_EXE:-} ]]; then before=("Z:$(realpath "$KB_BEFORE_EXE" | tr / '\\')" Tfkurvenblick); fi
echo "== start-up to the window shown under $("$WINE" --version), $RUNS runs each"
"$WINE" "$DRIVER" startup "$RUNS" "$BUILD/win32/kurvenblick.exe" Tfkurvenblick "${before[@]}" \
  "$BUILD/win32/kb_controls_anchor.exe" KbControlsAnchor \
  "$BUILD/win32/kb_minimal_window.exe" KbMinimalWindow </dev/null

echo "== a click of 100000 rows under Wine"
"$WINE" "$DRIVER" click "$BUILD/win32/kurvenblick.exe" 7 </dev/null

if [[ -x $LINUX_BUILD/bench/app_bench_click ]]; then
  echo "== the same click on Linux ($LINUX_BUILD/bench/app_bench_click)"
  "$LINUX_BUILD/bench/app_bench_click" \
    --benchmark_filter='BM_Click100000Rows/0' 2>/dev/null | grep -E "^(BM|Benchmark|-)" || true
fi

if [[ ${KB_EXPLORE:-1} != 0 ]]; then
  echo "== exploring the plot under Wine"
  "$WINE" "$DRIVER" explore "$BUILD/win32/kurvenblick.exe" 15 </dev/null
fi
