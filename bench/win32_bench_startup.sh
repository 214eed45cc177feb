#!/usr/bin/env bash
# Start-up of kurvenblick.exe to its window shown and to painted and idle,
# against a window of the same control kinds with the same manifest
# (kb_controls_anchor.exe) and against the smallest Win32 program showing one
# line of text, all under the same Wine on Xvfb, started alternately in one
# run; then clicks of 100000 rows under Wine, by turns with kb_controls_anchor.exe,
# whose compute button does the least that such a click asks of its controls (add
# the rows to the list, draw one line in the plot), beside the same click on Linux
# when LINUX_BUILD/bench/app_bench_click is there; then the steps of exploring
# the plot with 10 million rows in the list, each to the painted plot, and
# with 1, 20 and 100 tables of 100000 rows on the plot (the last ten million
# rows in the list), by turns.
#
#   bash bench/win32_bench_startup.sh [BUILD_DIR] [RUNS] [LINUX_BUILD]   (default build-win 20 build)
#
# Each program is timed as the packages ship it, stripped of its debugging
# information: Wine reads an image's sections into memory at start-up, and the
# debugging information is most of kurvenblick.exe (9 of 10 MB), against
# little of the two small windows'.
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
# Tall enough for the click's three windows one under the other.
kb_wine_session_start "$BUILD" "$work" 1280x1600x24
DRIVER=$BUILD/win32/kb_win32_driver.exe

# The stripped copies, beside the builds (their names kept, the window of each found by its class).
shipped=$BUILD/win32/shipped
rm -rf "$shipped"
mkdir -p "$shipped/before"
for exe in kurvenblick kb_controls_anchor kb_minimal_window; do
  x86_64-w64-mingw32-strip -o "$shipped/$exe.exe" "$BUILD/win32/$exe.exe"
done
before=()
if [[ -n ${KB_BEFORE_EXE:-} ]]; then
  x86_64-w64-mingw32-strip -o "$shipped/before/kurvenblick.exe" "$KB_BEFORE_EXE"
  before=("$shipped/before/kurvenblick.exe" Tfkurvenblick)
fi
echo "== start-up to the window shown under $("$WINE" --version), $RUNS runs each, stripped as shipped"
"$WINE" "$DRIVER" startup "$RUNS" "$shipped/kurvenblick.exe" Tfkurvenblick "${before[@]}" \
  "$shipped/kb_controls_anchor.exe" KbControlsAnchor \
  "$shipped/kb_minimal_window.exe" KbMinimalWindow </dev/null

echo "== a click of 100000 rows under Wine, by turns, against the same controls doing the least such a click asks"
"$WINE" "$DRIVER" click 7 "$shipped/kurvenblick.exe" Tfkurvenblick "${before[@]}" \
  "$shipped/kb_controls_anchor.exe" KbControlsAnchor </dev/null

if [[ -x $LINUX_BUILD/bench/app_bench_click ]]; then
  echo "== the same click on Linux ($LINUX_BUILD/bench/app_bench_click)"
  "$LINUX_BUILD/bench/app_bench_click" \
    --benchmark_filter='BM_Click100000Rows/0' 2>/dev/null | grep -E "^(BM|Benchmark|-)" || true
fi

if [[ ${KB_EXPLORE:-1} != 0 ]]; then
  echo "== exploring the plot under Wine"
  "$WINE" "$DRIVER" explore "$shipped/kurvenblick.exe" 15 </dev/null
  echo "== exploring with 1, 20 and 100 tables on the plot under Wine, by turns"
  "$WINE" "$DRIVER" explore-tables "$shipped/kurvenblick.exe" 10 6 </dev/null
fi
