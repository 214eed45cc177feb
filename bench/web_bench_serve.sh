# Sourced by the page's benchmark scripts from the repository's root: builds
# the page, installs the tests' Node modules and serves build-web/dist on
# 127.0.0.1 at a free port until the script ends; $url is its address.
bash scripts/build-web.sh >/dev/null
(cd web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
serve_log=$(mktemp)
node web/serve.mjs build-web/dist 0 >"$serve_log" &
server=$!
trap 'kill $server 2>/dev/null; rm -f "$serve_log"' EXIT
for _ in $(seq 100); do grep -q http "$serve_log" && break; sleep 0.1; done
url=$(grep -o 'http://[^ ]*' "$serve_log") || { echo "the server did not start within 10 s" >&2; exit 1; }
