#!/usr/bin/env bash
# The browser test as CTest runs it: builds the web target (the libraries once into the cache,
# the game incrementally), installs playwright-core from the committed lock into the cache
# folder (reruns reuse it) and plays the site in Debian's Chromium.
#   run_browser_test.sh OUT_DIR [DESKTOP_EXECUTABLE]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
out="${1:-$root/build/browser-test}"
desktop="${2:-}"
cache="${XDG_CACHE_HOME:-$HOME/.cache}/tollberry/web"
modules="$cache/node-$(sha256sum "$here/package-lock.json" | cut -c1-16)"
if [ ! -d "$modules/node_modules/playwright-core" ]; then
  mkdir -p "$modules"
  cp "$here/package.json" "$here/package-lock.json" "$modules/"
  # The driver only: its scripts would download browsers, and Debian's Chromium is used.
  (cd "$modules" && npm ci --ignore-scripts --no-audit --no-fund >/dev/null)
fi
"$root/scripts/web.sh" --build-only
args=(--site "$root/build-web/site" --modules "$modules/node_modules" --out "$out")
if [ -n "$desktop" ]; then args+=(--desktop "$desktop"); fi
exec node "$here/browser_test.mjs" "${args[@]}"
