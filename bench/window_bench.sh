#!/bin/bash
# Frame cost and peak memory of the real game window on each screen that matters, the way a
# player on a machine without a GPU runs it: Mesa's software rasterizer (llvmpipe) with two
# threads, pinned to the two cores given, with a bare window (tools/bare_window: the same
# window and context, a clear and a swap) run between the rows as the floor.
#
#   bench/window_bench.sh --cores A,B [--runs 5] [--build DIR] [--rows level,settings,...]
#                         [--cold] [--keep DIR]
#
# Rows (each is one run of the game on a fresh scratch save; taps in pixels of its default
# 540 x 960 window; the privacy question is answered with a tap on "Accept" at frame 110):
#   level     level 20 boarding: eleven vehicles tapped 120 frames apart from frame 360, in an
#             order that wins, about 60 passengers boarded; frames 360-1620 are measured
#   settings  the settings opened by the HUD's gear over level 20 (the world is one held
#             picture): frames 400-600
#   win       level 1 won by three taps, the level-complete view standing (frames 800-1000),
#             then its Claim: the coins fly into the counter (frames 1025-1200)
#   home      home after winning level 1: the bus drives on to the next sign, then the tabs
#             slide (frames 380-600)
#   wheel     the lucky wheel's page at level 6, its free spin tapped at frame 420: frames
#             430-730 are the spin
# A second floor, the triangle window, is the bare window drawing one flat triangle a frame:
# on a software driver the first draw of anything builds machine code, and the compiler's
# pages and state (about 20 MiB on llvmpipe) are then in every row that draws.
# A run's frame cost is from one frame's end to the next's (the swap included: the window's
# own summary and its --frame-log). Every run of every row is interleaved with the others and
# with a bare window run, so a load on a shared machine falls on all of them alike; the table
# has the medians over the runs. --cold gives every run an empty shader cache (a first
# launch); without it one launch first fills a cache the others reuse. --keep leaves the logs.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"
runs=5
cores=""
rows="level,settings,win,home,wheel"
cold=0
keep=""
while [ $# -gt 0 ]; do
    case "$1" in
        --cores) cores="$2"; shift ;;
        --runs) runs="$2"; shift ;;
        --build) build="$2"; shift ;;
        --rows) rows="$2"; shift ;;
        --cold) cold=1 ;;
        --keep) keep="$2"; shift ;;
        *) echo "window_bench: unknown option $1" >&2; exit 2 ;;
    esac
    shift
done
if ! [[ "$cores" =~ ^[0-9]+,[0-9]+$ ]]; then
    echo "window_bench: --cores takes two core numbers, as in --cores 3,11" >&2
    exit 2
fi
game="$build/tollberry"
bare="$build/bare_window"
for program in "$game" "$bare"; do
    if [ ! -x "$program" ]; then
        echo "window_bench: no $program (build first, or pass --build DIR)" >&2
        exit 1
    fi
done
if [ -z "${DISPLAY:-}" ] && [ -z "${TOLLBERRY_BENCH_IN_XVFB:-}" ]; then
    again=(--cores "$cores" --runs "$runs" --build "$build" --rows "$rows")
    [ "$cold" = 1 ] && again+=(--cold)
    [ -n "$keep" ] && again+=(--keep "$keep")
    TOLLBERRY_BENCH_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 720x1280x24" "$0" "${again[@]}"
fi

accept="110:270,586"
# Level 20's winning order starts with these eleven vehicles; 120 frames apart, each has
# parked (or boarded and gone) before the next is tapped, so the slots never run out.
level_taps=(--tap "$accept")
frame=360
for v in 0 1 2 3 4 6 5 7 8 9 10; do
    level_taps+=(--tap "$frame:v$v")
    frame=$((frame + 120))
done

# Each row: its game arguments, the frames it runs, and "name:first:last" windows measured.
row_args() {
    case "$1" in
        level) echo "--level 20 --frames 1640 ${level_taps[*]}" ;;
        settings) echo "--level 20 --frames 620 --tap $accept --tap 360:486,83" ;;
        win) echo "--level 1 --frames 1220 --tap $accept --tap 180:v0 --tap 300:v1 --tap 420:v2 --tap 1020:142,793" ;;
        home) echo "--home --level 2 --frames 620 --tap 110:270,587 --tap 380:375,904 --tap 420:480,904 --tap 460:270,904 --tap 500:165,904 --tap 540:270,904" ;;
        wheel) echo "--home --level 6 --frames 760 --tap 110:270,587 --tap 340:60,904 --tap 420:270,750" ;;
        *) echo "window_bench: no row $1 (level, settings, win, home, wheel)" >&2; return 1 ;;
    esac
}
row_windows() {
    case "$1" in
        level) echo "level-20-boarding:360:1620" ;;
        settings) echo "settings-over-level-20:400:600" ;;
        win) echo "win-view:800:1000 coins-flying:1025:1200" ;;
        home) echo "home-tabs-sliding:380:600" ;;
        wheel) echo "wheel-spinning:430:730" ;;
    esac
}

work="$(mktemp -d)"
if [ -n "$keep" ]; then
    mkdir -p "$keep"
    work="$keep"
else
    trap 'rm -rf "$work"' EXIT
fi
IFS=, read -r -a row_list <<<"$rows"
for row in "${row_list[@]}"; do row_args "$row" >/dev/null; done

env_for_run() {
    local cache="$work/cache"
    [ "$cold" = 1 ] && cache="$work/cache-$1"
    mkdir -p "$cache"
    echo "MESA_SHADER_CACHE_DIR=$cache LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe LP_NUM_THREADS=2"
}
if [ "$cold" = 0 ]; then
    # One launch fills the shared shader cache with every variant the rows use.
    env $(env_for_run warm) taskset -c "$cores" "$game" $(row_args "${row_list[0]}") \
        --frames 200 >/dev/null 2>&1 || true
fi

# One line per measured window and run: "name run median over frames peakMiB".
results="$work/results"
: >"$results"
measure() {  # name first last log framelog run
    awk -v first="$2" -v last="$3" '$1 >= first && $1 < last { print $2 }' "$5" | sort -g |
        awk -v name="$1" -v run="$6" -v peak="$(sed -n 's/.*peak memory \([0-9.]*\) MiB.*/\1/p' "$4")" '
            { v[NR] = $1; if ($1 > 1000.0 / 60.0) over++ }
            END { if (NR == 0) exit 1
                  m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
                  printf "%s %d %.2f %d %d %s\n", name, run, m, over, NR, peak }' >>"$results"
}
for run in $(seq 1 "$runs"); do
    for row in "${row_list[@]}"; do
        tag="$row-$run"
        env $(env_for_run "$tag") taskset -c "$cores" "$bare" --frames 600 \
            --frame-log "$work/bare-$tag.frames" >"$work/bare-$tag.log" 2>&1
        measure bare-window 100 600 "$work/bare-$tag.log" "$work/bare-$tag.frames" "$run"
        # The floor of a window that draws anything: one flat triangle wakes the driver's
        # shader compiler, which a clear never does.
        env $(env_for_run "$tag") taskset -c "$cores" "$bare" --frames 600 --triangle \
            --frame-log "$work/triangle-$tag.frames" >"$work/triangle-$tag.log" 2>&1
        measure triangle-window 100 600 "$work/triangle-$tag.log" "$work/triangle-$tag.frames" \
            "$run"
        env $(env_for_run "$tag") taskset -c "$cores" "$game" $(row_args "$row") \
            --width 540 --height 960 --frame-log "$work/$tag.frames" >"$work/$tag.log" 2>&1 || true
        if ! grep -q "Privacy answer: accepted" "$work/$tag.log" ||
            ! grep -q "Drew " "$work/$tag.log"; then
            echo "window_bench: $tag: the run did not answer the privacy question or gave no" \
                "summary (log: $work/$tag.log)" >&2
            tail -n 20 "$work/$tag.log" >&2
            exit 1
        fi
        if [ "$row" = win ] && ! grep -q "start_level_2" "$work/$tag.log"; then
            echo "window_bench: $tag: level 1 was not won and claimed" >&2
            exit 1
        fi
        for window in $(row_windows "$row"); do
            IFS=: read -r name first last <<<"$window"
            measure "$name" "$first" "$last" "$work/$tag.log" "$work/$tag.frames" "$run"
        done
        echo "run $run: $row done" >&2
    done
done

median() { sort -g | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
echo "llvmpipe, LP_NUM_THREADS=2, cores $cores, $runs interleaved runs, medians over runs"
printf "%-26s %14s %22s %14s\n" "screen" "median frame" "frames over 16.7 ms" "peak MiB"
for name in $(awk '{ print $1 }' "$results" | awk '!seen[$0]++'); do
    frame_ms=$(awk -v n="$name" '$1 == n { print $3 }' "$results" | median)
    over=$(awk -v n="$name" '$1 == n { print $4 }' "$results" | median)
    count=$(awk -v n="$name" '$1 == n { print $5 }' "$results" | median)
    peak=$(awk -v n="$name" '$1 == n { print $6 }' "$results" | median)
    printf "%-26s %11.2f ms %15s of %-4s %14.1f\n" "$name" "$frame_ms" "$over" "$count" "$peak"
done
