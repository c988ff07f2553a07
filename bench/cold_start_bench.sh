#!/bin/bash
# Cold start of the real game window, the way a player on a machine without a GPU launches it:
# Mesa's software rasterizer (llvmpipe) on two cores. Each run starts the game on a save of its
# own and reads the game's two start-up lines:
#   - when the loading screen closed (the end of its forced fill, backdrop fade and hide), and
#   - the first frame on which the player can act: the board takes a tap (a level-1 player) or
#     the home screen does (a later player),
# both counted from the process's own start (the kernel's start time, 10 ms steps). The target
# is the second within 100 ms of the first.
#
#   bench/cold_start_bench.sh [--runs N] [--build DIR] [--level N]
#
# --level is the saved level of the player (1: the board first; 2 or more: home first). Every
# run is done twice: with a warm shader cache (filled by one launch before) and a cold one
# (MESA_SHADER_CACHE_DISABLE=true). The saves are seeded with a stored privacy answer, so the
# privacy question (which holds a first launch) does not stand in the way.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"
runs=5
level=1
while [ $# -gt 0 ]; do
    case "$1" in
        --runs) runs="$2"; shift ;;
        --build) build="$2"; shift ;;
        --level) level="$2"; shift ;;
        *) echo "cold_start_bench: unknown option $1" >&2; exit 2 ;;
    esac
    shift
done

game="$build/tollberry"
if [ ! -x "$game" ]; then
    echo "cold_start_bench: no game at $game (build first, or pass --build DIR)" >&2
    exit 1
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${TOLLBERRY_BENCH_IN_XVFB:-}" ]; then
    TOLLBERRY_BENCH_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 720x1280x24" "$0" \
        --runs "$runs" --build "$build" --level "$level"
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A save of a player on $level who has answered the privacy question.
seed_save() {
    local dir="$1"
    mkdir -p "$dir"
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$game" --headless --data-dir "$dir" \
        --frames 1 > /dev/null 2>&1
    python3 - "$dir/prefs.db" "$level" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
for key, value in (("privacy_consent", 1), ("CurrentLevel", int(sys.argv[2]))):
    db.execute("INSERT INTO prefs (key, type, value) VALUES (?, 0, ?) "
               "ON CONFLICT (key) DO UPDATE SET type = 0, value = excluded.value", (key, value))
db.commit()
PY
}

launch() {
    local dir="$1"
    shift
    env "$@" LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe LP_NUM_THREADS=2 \
        SDL_AUDIODRIVER=dummy taskset -c 0,1 "$game" --data-dir "$dir" --frames 360 2>&1
}

report() {
    local label="$1" out="$2"
    local closed ready where frame
    closed=$(sed -n 's/.*the loading screen closed \([0-9]*\) ms.*/\1/p' <<< "$out" | head -1)
    ready=$(sed -n 's/.*takes a tap from frame [0-9]*, \([0-9]*\) ms.*/\1/p' <<< "$out" | head -1)
    where=$(sed -n 's/.*Start-up: the \(.*\) takes a tap.*/\1/p' <<< "$out" | head -1)
    frame=$(sed -n 's/.*takes a tap from frame \([0-9]*\),.*/\1/p' <<< "$out" | head -1)
    if [ -z "$closed" ] || [ -z "$ready" ]; then
        echo "$label: no start-up lines (did the game start?)"
        return
    fi
    printf '%s: loading screen closed at %5d ms, the %s takes a tap at %5d ms (frame %s): +%d ms\n' \
        "$label" "$closed" "$where" "$ready" "$frame" "$((ready - closed))"
}

# One launch fills the warm cache.
warm="$work/cache"
mkdir -p "$warm"
seed_save "$work/prime"
launch "$work/prime" MESA_SHADER_CACHE_DIR="$warm" > /dev/null

for run in $(seq 1 "$runs"); do
    seed_save "$work/warm$run"
    report "warm $run" "$(launch "$work/warm$run" MESA_SHADER_CACHE_DIR="$warm")"
    seed_save "$work/cold$run"
    report "cold $run" "$(launch "$work/cold$run" MESA_SHADER_CACHE_DISABLE=true)"
done
