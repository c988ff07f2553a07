#!/bin/bash
# Frames per second and peak memory of the real game window on the busiest level, the way a
# player on a machine without a GPU runs it: Mesa's software rasterizer (llvmpipe) on two cores.
#
#   bench/window_bench.sh [--cold] [--runs N] [--build DIR] [--level N] [--frames N]
#                         [--popup none|consent|settings|win] [--home]
#
# --home opens the home screen instead of the board, for a player just back from winning
# level N - 1: the privacy question of the scratch save is answered at frame 110 (it holds game
# time while it is up), the bus drives on to the next sign (about frames 210 to 330), then taps
# on the tab bar slide the pages.
# --cold gives every run an empty shader cache of its own (a first launch); without it the
# first run fills a cache the others reuse. Starts an X server of its own (Xvfb) when there is
# no display. Each run prints the game's own summary line: frames a second, the slowest frame,
# frames over 1/60 s, and the process's peak resident memory (VmHWM, in MiB).
#
# A level run plays on a fresh scratch save, so the privacy question comes up first and holds
# the game before the level loads. The run answers it the way a player does, with a tap on
# "Accept", and checks that the answer was taken before it reports any figure. --popup says
# what is open while it measures:
#   none      the level alone (the default): two vehicles are tapped so it drives and pays out
#   consent   the privacy question left open over the empty lot
#   settings  the question answered, then the settings opened by the gear and left open
#   win       level 1 won by its three taps (from frame 180; the board takes taps from about
#             frame 160), the level-complete view coming in, then its Claim tapped at frame
#             1020: the coins fly into the counter (--level is set to 1, --frames to at least
#             1200)
# Taps are in pixels of the game's default 540 x 960 window, which the run asks for.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"
runs=3
level=20
frames=600
cold=0
popup=none
home=0
while [ $# -gt 0 ]; do
    case "$1" in
        --cold) cold=1 ;;
        --runs) runs="$2"; shift ;;
        --build) build="$2"; shift ;;
        --level) level="$2"; shift ;;
        --frames) frames="$2"; shift ;;
        --popup) popup="$2"; shift ;;
        --home) home=1 ;;
        *) echo "window_bench: unknown option $1" >&2; exit 2 ;;
    esac
    shift
done

game="$build/tollberry"
if [ ! -x "$game" ]; then
    echo "window_bench: no game at $game (build first, or pass --build DIR)" >&2
    exit 1
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${TOLLBERRY_BENCH_IN_XVFB:-}" ]; then
    again=()
    [ "$cold" = 1 ] && again=(--cold)
    [ "$home" = 1 ] && again+=(--home)
    TOLLBERRY_BENCH_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 720x1280x24" "$0" \
        --runs "$runs" --build "$build" --level "$level" --frames "$frames" --popup "$popup" \
        "${again[@]}"
fi

# The privacy form's "Accept" (up once the launch's loading screen has gone, by frame 110) and
# the HUD's gear, in the 540 x 960 window.
accept="110:270,586"
gear="360:486,83"
case "$popup" in
    # Level 20 is a hard level: its banner holds the board until about frame 340.
    none) taps=(--tap "$accept" --tap 360:v0 --tap 480:v1) ;;
    consent) taps=(--tap 360:v0 --tap 480:v1) ;;  # no level loads: the vehicle taps find none
    settings) taps=(--tap "$accept" --tap "$gear") ;;
    win)
        level=1
        [ "$frames" -lt 1200 ] && frames=1200
        taps=(--tap "$accept" --tap 180:v0 --tap 300:v1 --tap 420:v2 --tap 1020:142,793) ;;
    *) echo "window_bench: --popup is none, consent, settings or win, not $popup" >&2; exit 2 ;;
esac
if [ "$home" = 1 ]; then
    # The answer, then the tabs after the drive: Ranking, Shop, Home, Daily, Home.
    popup=home
    taps=(--home --tap 110:270,587 --tap 380:375,904 --tap 420:480,904 --tap 460:270,904
          --tap 500:165,904 --tap 540:270,904)
fi
if [ "$frames" -le 500 ]; then
    echo "window_bench: --frames must be over 500 (the taps come in the first 500)" >&2
    exit 2
fi

caches="$(mktemp -d)"
trap 'rm -rf "$caches"' EXIT
for run in $(seq 1 "$runs"); do
    cache="$caches/shared"
    [ "$cold" = 1 ] && cache="$caches/run$run"
    mkdir -p "$cache"
    log="$caches/run$run.log"
    # Scripted taps step the game 1/60 s a frame with no wait, so the figure is what the
    # machine can draw, and every run plays the same frames.
    MESA_SHADER_CACHE_DIR="$cache" LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe \
        LP_NUM_THREADS=2 taskset -c 0,1 \
        "$game" --level "$level" --frames "$frames" --width 540 --height 960 "${taps[@]}" \
        >"$log" 2>&1 || true
    if [ "$popup" != consent ] && ! grep -q "Privacy answer: accepted" "$log"; then
        echo "window_bench: run $run: the tap on Accept did not answer the privacy question;" \
            "its figures would be of the question, not the level (log: see below)" >&2
        tail -n 20 "$log" >&2
        exit 1
    fi
    if [ "$popup" = win ] && ! grep -q "start_level_2" "$log"; then
        echo "window_bench: run $run: level 1 was not won and claimed (log: see below)" >&2
        tail -n 20 "$log" >&2
        exit 1
    fi
    if ! grep -q "Drew " "$log"; then
        echo "window_bench: run $run: the game gave no summary line" >&2
        tail -n 20 "$log" >&2
        exit 1
    fi
    sed -n 's/.*\(Drew .*\)/run '"$run"' ('"$popup"'): \1/p' "$log"
done
