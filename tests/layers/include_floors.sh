#!/usr/bin/env bash
# The rooms of the source point down. src/engine/ never includes src/game/, and inside src/game/
# each room includes only rooms on lower floors (and itself):
#
#   app       8  the program: options, runs, replays and the harness that builds scenes
#   scenes    7  the three scenes, the loading screen's look and the registry of every view
#   meta      6  home, rewards, daily, wheel, ranking, shop
#   boosters  5  boosters and the level's HUD
#   board     4  one level of play
#   flow      3  the persistent root and its scene changes, the connection watch
#   services  2  remote values, events, ads and consent
#   ui        1  the interface shell: popups, widgets, texts, sound, settings
#   core      0  singletons, the event bus, constants, player data, shared records
#
# A lower room reaches a higher one at run time through the event bus, a callback registered from
# above (ShellLinks, ViewTemplates::SetGameViews), or an interface it owns. An include that points
# up fails here, naming the file and the line.
#   tests/layers/include_floors.sh SOURCE_DIR
set -euo pipefail
cd "$1"
declare -A floor=([core]=0 [ui]=1 [services]=2 [flow]=3 [board]=4 [boosters]=5 [meta]=6 [scenes]=7
  [app]=8)
status=0
checked=0

while IFS=: read -r file line text; do
  echo "$file:$line: the engine includes the game ($text)" >&2
  status=1
done < <(grep -rnE '^\s*#\s*include\s+"game/' src/engine || true)

while IFS=: read -r file line text; do
  room=${file#src/game/}
  room=${room%%/*}
  target=$(sed -nE 's|^\s*#\s*include\s+"game/([a-z_]+)/.*|\1|p' <<<"$text")
  header=$(sed -nE 's|^\s*#\s*include\s+"(game/[^"]+)".*|\1|p' <<<"$text")
  if [ -z "${floor[$room]:-}" ]; then
    echo "$file:$line: room '$room' has no floor (add it to this script and docs/architecture.md)" >&2
    status=1
    continue
  fi
  if [ -z "${floor[$target]:-}" ]; then
    echo "$file:$line: includes $header, from a room with no floor" >&2
    status=1
    continue
  fi
  checked=$((checked + 1))
  if [ "${floor[$target]}" -gt "${floor[$room]}" ]; then
    echo "$file:$line: includes $header, a higher floor ($target ${floor[$target]} above $room ${floor[$room]})" >&2
    status=1
  fi
done < <(grep -rnE '^\s*#\s*include\s+"game/' src/game || true)

if [ "$status" = 0 ]; then
  echo "include floors: all $checked includes of the game's rooms point down or stay in their room"
fi
exit "$status"
