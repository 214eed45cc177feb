#!/usr/bin/env bash
# The page's benchmark (bench/web_bench_page.mjs) beside the Qt program's
# click of 100000 rows in the same run: builds the page, serves it on
# 127.0.0.1 and times it in headless Chromium.
#
#   bash bench/web_bench_page.sh [RUNS] [LINUX_BUILD]    (default 21 build)
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS=${1:-21}
LINUX_BUILD=${2:-build}
source bench/web_bench_serve.sh
if [[ -x $LINUX_BUILD/bench/app_bench_click ]]; then
  qt=$("$LINUX_BUILD/bench/app_bench_click" --benchmark_filter='BM_Click100000Rows/0' --benchmark_format=csv 2>/dev/null |
       awk -F, '/BM_Click100000Rows\/0/ { print $3 }')  # in ms, the benchmark's unit
  export KB_QT_CLICK_MS=$qt
fi
node bench/web_bench_page.mjs "$url" "$RUNS"
