#!/usr/bin/env bash
# The Firefox test as CTest runs it: installs puppeteer-core from the committed lock into the
# cache folder (reruns reuse it) and plays the already built site (the CTest web_site builds it)
# in Debian's Firefox ESR. Firefox's WebGL needs an X display even headless: a private Xvfb.
#   run_firefox_test.sh OUT_DIR [DESKTOP_EXECUTABLE]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
out="${1:-$root/build/firefox-test}"
desktop="${2:-}"
site="$root/build-web/site"
if [ ! -f "$site/index.wasm" ]; then
  echo "run_firefox_test: no web build in $site (run ./scripts/web.sh --build-only)" >&2
  exit 1
fi
cache="${XDG_CACHE_HOME:-$HOME/.cache}/tollberry/web"
modules="$cache/node-$(sha256sum "$here/package-lock.json" | cut -c1-16)"
if [ ! -d "$modules/node_modules/puppeteer-core" ]; then
  mkdir -p "$modules"
  cp "$here/package.json" "$here/package-lock.json" "$modules/"
  # The driver only: its scripts would download browsers, and Debian's Firefox is used.
  (cd "$modules" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund >/dev/null)
fi
args=(--site "$site" --modules "$modules/node_modules" --out "$out")
if [ -n "$desktop" ]; then args+=(--desktop "$desktop"); fi
exec xvfb-run -a -s "-screen 0 1280x1024x24" node "$here/firefox_test.mjs" "${args[@]}"
