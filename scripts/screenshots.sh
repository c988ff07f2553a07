#!/usr/bin/env bash
# Renders the README's pictures headless (no display needed) into docs/.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${TOLLBERRY_BIN:-build/tollberry}
[ -x "$bin" ] || { echo "build the game first (cmake --build build --target tollberry)" >&2; exit 1; }
mkdir -p docs
"$bin" --headless --level 1 --frames 100 --screenshot docs/level01_tutorial.png
# The first car has parked: its passengers board and the colour line shows.
"$bin" --headless --level 1 --frames 175 --tap 100:v0 --screenshot docs/level01_colors.png
"$bin" --headless --level 6 --frames 240 --tap 60:v0 --screenshot docs/level06_tunnels.png
# Level 20 is a hard level: its banner holds the board for its first 3.5 s (about frame 90).
"$bin" --headless --level 20 --frames 260 --tap 100:v0 --tap 130:v1 --screenshot docs/level20_busy.png
"$bin" --headless --level 20 --frames 100 --width 768 --height 1024 --screenshot docs/level20_tablet.png
# The booster offer: the shuffle button (stock 0 on a fresh save) tapped at its place.
"$bin" --headless --level 20 --frames 240 --tap 100:v0 --tap 180:484,660 --screenshot docs/tool_offer.png
# The colour symbols, and the lot through the three colour-vision simulations.
SDL_VIDEODRIVER=offscreen "$(dirname "$bin")/color_vision_check" --pictures docs > /dev/null
# One look for each booster: the HUD's buttons, the sort offer, daily day 7 and the shop.
tmp=$(mktemp -d)
"$bin" --headless --level 20 --frames 240 --tap 100:v0 --tap 180:484,757 --screenshot "$tmp/offer.png"
"$(dirname "$bin")/home_shot" --out "$tmp/shop.png" --page 4 > /dev/null
SDL_VIDEODRIVER=offscreen "$(dirname "$bin")/ui_gallery" --out "$tmp" > /dev/null
python3 scripts/compose_row.py docs/boosters_one_look.png docs/level20_busy.png:436,610,540,900 \
  "$tmp/offer.png:170,290,370,490" "$tmp/DailyRewardView_en.png:230,800,490,970" \
  "$tmp/shop.png:90,510,460,690"
rm -rf "$tmp"
