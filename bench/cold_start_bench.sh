#!/bin/bash
# Start-up of the real game window, the way a player on a machine without a GPU launches it:
# Mesa's software rasterizer (llvmpipe) on two pinned cores. Each run starts the game on a save
# of its own and reads the game's two start-up lines:
#   - when the loading screen closed (the end of its forced fill, backdrop fade and hide), and
#   - the first frame on which the player can act: the board takes a tap or the home screen
#     does,
# both counted from the process's own start (the kernel's start time, 10 ms steps). What is
# left once the animations and waits the game prescribes are taken off is the start-up's work:
#   board  0.25 + 0.25 s (the level's two waits), 0.5 s forced fill, 0.5 s fade, 0.35 s hide
#   home   1.5 s (the home screen's wait), 0.5 s forced fill, 0.5 s fade, 0.35 s hide
# and the dearest frame of the start-up, up to that first one that takes a tap (the game's
# --frame-log), with the frame it was.
#
#   bench/cold_start_bench.sh [--runs N] [--build DIR] [--against DIR] [--cores A,B]
#                             [--level N | --board N]
#
# --level N: the saved level of the player (1: the board first; 2 or more: home first).
# --board N: the board of level N at once, as a tester's --level N run starts it, on a scratch
#            copy of a prepared save (so the privacy question is answered); the copy is all it
#            reads, and nothing is written to it.
# --against DIR: a second build (its tollberry) run interleaved with the first, run by run, so
#            both see the same load on a shared machine; the table gives both.
# --cores A,B: the two cores the game is pinned to (default 0,1).
# Every run is done with a warm shader cache (filled by one launch before) and a cold one
# (MESA_SHADER_CACHE_DISABLE=true). The saves are seeded with a stored privacy answer, so the
# privacy question (which holds a first launch) does not stand in the way.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
builds=("$root/build")
against=""
runs=5
level=1
board=0
cores=0,1
while [ $# -gt 0 ]; do
    case "$1" in
        --runs) runs="$2"; shift ;;
        --build) builds[0]="$2"; shift ;;
        --against) against="$2"; shift ;;
        --level) level="$2"; shift ;;
        --board) board="$2"; shift ;;
        --cores) cores="$2"; shift ;;
        *) echo "cold_start_bench: unknown option $1" >&2; exit 2 ;;
    esac
    shift
done
[ -n "$against" ] && builds+=("$against")
for build in "${builds[@]}"; do
    if [ ! -x "$build/tollberry" ]; then
        echo "cold_start_bench: no game at $build/tollberry (build first, or pass --build DIR)" >&2
        exit 1
    fi
done
if [ -z "${DISPLAY:-}" ] && [ -z "${TOLLBERRY_BENCH_IN_XVFB:-}" ]; then
    args=(--runs "$runs" --build "${builds[0]}" --level "$level" --board "$board" --cores "$cores")
    [ -n "$against" ] && args+=(--against "$against")
    TOLLBERRY_BENCH_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 720x1280x24" "$0" "${args[@]}"
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A save of a player on $level (level 1 when the board of --board is asked for) who has
# answered the privacy question.
seed_save() {
    local game="$1" dir="$2"
    mkdir -p "$dir"
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$game" --headless --data-dir "$dir" \
        --frames 1 > /dev/null 2>&1
    python3 - "$dir/prefs.db" "$([ "$board" -gt 0 ] && echo 1 || echo "$level")" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
for key, value in (("privacy_consent", 1), ("CurrentLevel", int(sys.argv[2]))):
    db.execute("INSERT INTO prefs (key, type, value) VALUES (?, 0, ?) "
               "ON CONFLICT (key) DO UPDATE SET type = 0, value = excluded.value", (key, value))
db.commit()
PY
}

launch() {
    local game="$1" dir="$2"
    shift 2
    local what=()
    [ "$board" -gt 0 ] && what=(--level "$board")
    env "$@" LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe LP_NUM_THREADS=2 \
        SDL_AUDIODRIVER=dummy taskset -c "$cores" "$game" --data-dir "$dir" "${what[@]}" \
        --frames 360 --frame-log "$dir/frames.log" 2>&1
}

# One line per run; the ready moment and the work are kept for the medians.
report() {
    local label="$1" out="$2" key="$3" frames="$4"
    local closed ready where frame prescribed worst
    closed=$(sed -n 's/.*the loading screen closed \([0-9]*\) ms.*/\1/p' <<< "$out" | head -1)
    ready=$(sed -n 's/.*takes a tap from frame [0-9]*, \([0-9]*\) ms.*/\1/p' <<< "$out" | head -1)
    where=$(sed -n 's/.*Start-up: the \(.*\) takes a tap.*/\1/p' <<< "$out" | head -1)
    frame=$(sed -n 's/.*takes a tap from frame \([0-9]*\),.*/\1/p' <<< "$out" | head -1)
    if [ -z "$closed" ] || [ -z "$ready" ]; then
        echo "$label: no start-up lines (did the game start?)"
        return
    fi
    prescribed=$([ "$where" = "home screen" ] && echo 2850 || echo 1850)
    # The log counts frames from 1, the start-up line from 0.
    worst=$(awk -v last="$((frame + 1))" '$1 <= last && $2 > max { max = $2; at = $1 }
        END { printf "%.1f %d", max, at }' "$frames")
    printf '%s: loading screen closed at %5d ms, the %s takes a tap at %5d ms (frame %s): %d ms of work; dearest frame %s ms (frame %s)\n' \
        "$label" "$closed" "$where" "$ready" "$frame" "$((ready - prescribed))" \
        "${worst% *}" "${worst#* }"
    echo "$ready $((ready - prescribed)) ${worst% *}" >> "$work/$key"
}

median() {
    sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# One launch per build fills its warm cache.
for b in "${!builds[@]}"; do
    mkdir -p "$work/cache$b"
    seed_save "${builds[$b]}/tollberry" "$work/prime$b"
    launch "${builds[$b]}/tollberry" "$work/prime$b" MESA_SHADER_CACHE_DIR="$work/cache$b" > /dev/null
done

for run in $(seq 1 "$runs"); do
    for b in "${!builds[@]}"; do
        game="${builds[$b]}/tollberry"
        seed_save "$game" "$work/warm$b-$run"
        report "build $b warm $run" \
            "$(launch "$game" "$work/warm$b-$run" MESA_SHADER_CACHE_DIR="$work/cache$b")" "warm$b" \
            "$work/warm$b-$run/frames.log"
        seed_save "$game" "$work/cold$b-$run"
        report "build $b cold $run" \
            "$(launch "$game" "$work/cold$b-$run" MESA_SHADER_CACHE_DISABLE=true)" "cold$b" \
            "$work/cold$b-$run/frames.log"
    done
done

echo
echo "| build | cache | median: takes a tap at | median: work beyond the prescribed waits | median / worst: dearest start-up frame |"
echo "|---|---|---|---|---|"
for b in "${!builds[@]}"; do
    for cache in warm cold; do
        file="$work/$cache$b"
        [ -f "$file" ] || continue
        printf '| %s | %s | %s ms | %s ms | %s / %s ms |\n' "${builds[$b]}" "$cache" \
            "$(cut -d' ' -f1 "$file" | median)" "$(cut -d' ' -f2 "$file" | median)" \
            "$(cut -d' ' -f3 "$file" | median)" "$(cut -d' ' -f3 "$file" | sort -n | tail -1)"
    done
done
