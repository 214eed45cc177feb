#!/usr/bin/env bash
# The page's cases in two more engines, both Debian's (web/engines/: one list
# of cases, an adapter for each engine): Firefox ESR headless through
# puppeteer-core over WebDriver BiDi, and WebKitGTK's MiniBrowser through
# WebKitWebDriver on a private X server (scripts/xvfb.sh). The page as
# scripts/build-web.sh leaves it (built first where it is missing), served
# on 127.0.0.1. KB_ENGINES picks the engines (default: firefox webkit).
# Prints each engine's seconds; fails if any case of any engine failed.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh test
[[ -f ${KB_PAGE_DIR:-build-web/dist}/index.html ]] || bash scripts/build-web.sh
if [[ ! -d web/node_modules/puppeteer-core ]]; then
  (cd web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi

source scripts/xvfb.sh
work=$(mktemp -d)
trap 'kb_xvfb_stop; rm -rf "$work"' EXIT

status=0
for engine in ${KB_ENGINES:-firefox webkit}; do
  echo "== the page in $engine (web/engines/)"
  started=$SECONDS
  if [[ $engine == webkit && -z ${kb_xvfb_pid:-} ]]; then kb_xvfb_start "$work"; fi
  (cd web && node engines/run.mjs "$engine") || status=1
  echo "test-engines.sh: $engine took $((SECONDS - started)) s"
done
exit "$status"
