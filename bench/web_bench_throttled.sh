#!/usr/bin/env bash
# The page's cold start over a throttled "Fast 3G" and "Slow 3G" link
# (bench/web_bench_throttled.mjs): builds the page, serves it on 127.0.0.1
# and times it in headless Chromium.
#
#   bash bench/web_bench_throttled.sh [RUNS]    (default 7)
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS=${1:-7}
source bench/web_bench_serve.sh
node bench/web_bench_throttled.mjs "$url" "$RUNS"
