#!/bin/bash
# Frames per second and peak memory of the real game window on the busiest level, the way a
# player on a machine without a GPU runs it: Mesa's software rasterizer (llvmpipe) on two cores.
#
#   bench/window_bench.sh [--cold] [--runs N] [--build DIR] [--level N] [--frames N] [--home]
#
# --home opens the home screen instead of the board, for a player just back from winning
# level N - 1: the privacy question of the scratch save is answered at frame 60 (it holds game
# time while it is up), the bus drives on to the next sign (about frames 210 to 330), then taps
# on the tab bar slide the pages.
# --cold gives every run an empty shader cache of its own (a first launch); without it the
# first run fills a cache the others reuse. Starts an X server of its own (Xvfb) when there is
# no display. Each run prints the game's own summary line: frames a second, the slowest frame,
# frames over 1/60 s, and the process's peak resident memory (VmHWM, in MiB).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"
runs=3
level=20
frames=600
cold=0
home=0
while [ $# -gt 0 ]; do
    case "$1" in
        --cold) cold=1 ;;
        --runs) runs="$2"; shift ;;
        --build) build="$2"; shift ;;
        --level) level="$2"; shift ;;
        --frames) frames="$2"; shift ;;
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
    TOLLBERRY_BENCH_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 720x1280x24" "$0" \
        --runs "$runs" --build "$build" --level "$level" --frames "$frames" \
        $([ "$cold" = 1 ] && echo --cold) $([ "$home" = 1 ] && echo --home)
fi

caches="$(mktemp -d)"
trap 'rm -rf "$caches"' EXIT
for run in $(seq 1 "$runs"); do
    cache="$caches/shared"
    [ "$cold" = 1 ] && cache="$caches/run$run"
    mkdir -p "$cache"
    # Scripted taps on two vehicles so the run drives, boards and pays out, not just idles; on
    # the home screen, the privacy answer, then taps on the tabs (Ranking, Shop, Home, Daily,
    # Home) after the drive.
    script=(--tap 120:v0 --tap 240:v1)
    if [ "$home" = 1 ]; then
        script=(--home --tap 60:270,587 --tap 380:375,904 --tap 420:480,904 --tap 460:270,904
                --tap 500:165,904 --tap 540:270,904)
    fi
    MESA_SHADER_CACHE_DIR="$cache" LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe \
        LP_NUM_THREADS=2 taskset -c 0,1 \
        "$game" --level "$level" --frames "$frames" "${script[@]}" 2>&1 |
        sed -n 's/.*\(Drew .*\)/run '"$run"': \1/p'
done
