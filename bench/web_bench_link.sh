#!/usr/bin/env bash
# Opening the page at a link of ten million rows (bench/web_bench_link.mjs):
# builds the page, serves it on 127.0.0.1 and times it in headless Chromium.
#
#   bash bench/web_bench_link.sh [RUNS]    (default 5)
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS=${1:-5}
source bench/web_bench_serve.sh
node bench/web_bench_link.mjs "$url" "$RUNS"
