#!/usr/bin/env bash
# Builds the page and serves it on http://127.0.0.1:8080/ (Ctrl+C ends).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build-web.sh
exec node web/serve.mjs build-web/dist "${PORT:-8080}"
