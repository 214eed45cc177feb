#!/usr/bin/env bash
# Opening the page at a link of ten million rows (bench/web_bench_link.mjs):
# builds the page, serves it on 127.0.0.1 and times it in headless Chromium.
#
#   bash bench/web_bench_link.sh [RUNS]    (default 5)
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS=${1:-5}
bash scripts/build-web.sh >/dev/null
(cd web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
log=$(mktemp)
node web/serve.mjs build-web/dist 0 >"$log" &
server=$!
trap 'kill $server 2>/dev/null; rm -f "$log"' EXIT
for _ in $(seq 100); do grep -q http "$log" && break; sleep 0.1; done
url=$(grep -o 'http://[^ ]*' "$log") || { echo "the server did not start within 10 s" >&2; exit 1; }
node bench/web_bench_link.mjs "$url" "$RUNS"
