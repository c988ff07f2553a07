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
floors="core=0 ui=1 services=2 flow=3 board=4 boosters=5 meta=6 scenes=7 app=8"
status=0

while IFS=: read -r file line text; do
  echo "$file:$line: the engine includes the game ($text)" >&2
  status=1
done < <(grep -rnE '^\s*#\s*include\s+"game/' src/engine || true)

# One pass of awk over every include of the game (a process per include was slow).
report=$(grep -rnE '^\s*#\s*include\s+"game/' src/game | awk -v floors="$floors" '
  BEGIN {
    n = split(floors, pairs, " ")
    for (i = 1; i <= n; i++) { split(pairs[i], kv, "="); floor[kv[1]] = kv[2] }
    checked = 0; bad = 0
  }
  {
    split($0, parts, ":")
    file = parts[1]; line = parts[2]
    room = file; sub(/^src\/game\//, "", room); sub(/\/.*/, "", room)
    header = $0; sub(/^[^"]*"/, "", header); sub(/".*$/, "", header)
    target = header; sub(/^game\//, "", target); sub(/\/.*/, "", target)
    if (!(room in floor)) {
      printf "%s:%s: room %s has no floor (add it to this script and docs/architecture.md)\n", file, line, room
      bad = 1; next
    }
    if (!(target in floor)) {
      printf "%s:%s: includes %s, from a room with no floor\n", file, line, header
      bad = 1; next
    }
    checked++
    if (floor[target] + 0 > floor[room] + 0) {
      printf "%s:%s: includes %s, a higher floor (%s %s above %s %s)\n", file, line, header, target, floor[target], room, floor[room]
      bad = 1
    }
  }
  END { printf "checked %d\n", checked; exit bad }') || status=1
checked=$(tail -1 <<<"$report" | sed -n 's/^checked //p')
sed '$d' <<<"$report" >&2

if [ "$status" = 0 ]; then
  echo "include floors: all $checked includes of the game's rooms point down or stay in their room"
fi
exit "$status"
