#!/usr/bin/env bash
# The page's start in headless Chromium against a static page of the same
# controls (bench/web_bench_start.mjs), both served on 127.0.0.1, and the
# size of what a cold load fetches, compressed with gzip -9.
#
#   bash bench/web_bench_start.sh [RUNS]    (default 15)
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS=${1:-15}
bash scripts/build-web.sh >/dev/null
(cd web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
logs=$(mktemp -d)
node web/serve.mjs build-web/dist 0 >"$logs/page" &
page=$!
node web/serve.mjs bench/web_start_anchor 0 >"$logs/anchor" &
anchor=$!
trap 'kill $page $anchor 2>/dev/null; rm -rf "$logs"' EXIT
for _ in $(seq 100); do grep -q http "$logs/page" && grep -q http "$logs/anchor" && break; sleep 0.1; done
url() { grep -o 'http://[^ ]*' "$1" || { echo "the server of $1 did not start within 10 s" >&2; exit 1; }; }
node bench/web_bench_start.mjs "$(url "$logs/page")" "$(url "$logs/anchor")" "$RUNS"
total=0
for f in build-web/dist/*; do total=$((total + $(gzip -9 -c "$f" | wc -c))); done
echo "every file of the build, each compressed with gzip -9: $total bytes"
