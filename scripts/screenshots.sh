#!/usr/bin/env bash
# Renders the README's pictures headless (no display needed) into docs/.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${TOLLBERRY_BIN:-build/tollberry}
[ -x "$bin" ] || { echo "build the game first (cmake --build build --target tollberry)" >&2; exit 1; }
mkdir -p docs
"$bin" --headless --level 1 --frames 100 --screenshot docs/level01_tutorial.png
"$bin" --headless --level 6 --frames 240 --tap 60:v0 --screenshot docs/level06_tunnels.png
# Level 20 is a hard level: its banner holds the board for its first 3.5 s (about frame 90).
"$bin" --headless --level 20 --frames 260 --tap 100:v0 --tap 130:v1 --screenshot docs/level20_busy.png
"$bin" --headless --level 20 --frames 100 --width 768 --height 1024 --screenshot docs/level20_tablet.png
# The booster offer: the shuffle button (stock 0 on a fresh save) tapped at its place.
"$bin" --headless --level 20 --frames 240 --tap 100:v0 --tap 180:484,660 --screenshot docs/tool_offer.png
