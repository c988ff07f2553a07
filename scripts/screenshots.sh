#!/usr/bin/env bash
# Renders the README's pictures headless (no display needed) into docs/.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${TOLLBERRY_BIN:-build/tollberry}
[ -x "$bin" ] || { echo "build the game first (cmake --build build --target tollberry)" >&2; exit 1; }
mkdir -p docs
"$bin" --headless --level 1 --frames 100 --screenshot docs/level01_tutorial.png
"$bin" --headless --level 6 --frames 240 --tap 60:v0 --screenshot docs/level06_tunnels.png
"$bin" --headless --level 20 --frames 240 --tap 130:v0 --tap 160:v1 --screenshot docs/level20_busy.png
"$bin" --headless --level 20 --frames 100 --width 768 --height 1024 --screenshot docs/level20_tablet.png
