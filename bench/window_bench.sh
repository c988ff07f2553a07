#!/bin/bash
# Frames per second and peak memory of the real game window on the busiest level, the way a
# player on a machine without a GPU runs it: Mesa's software rasterizer (llvmpipe) on two cores.
#
#   bench/window_bench.sh [--cold] [--runs N] [--build DIR] [--level N] [--frames N]
#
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
while [ $# -gt 0 ]; do
    case "$1" in
        --cold) cold=1 ;;
        --runs) runs="$2"; shift ;;
        --build) build="$2"; shift ;;
        --level) level="$2"; shift ;;
        --frames) frames="$2"; shift ;;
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
        $([ "$cold" = 1 ] && echo --cold)
fi

caches="$(mktemp -d)"
trap 'rm -rf "$caches"' EXIT
for run in $(seq 1 "$runs"); do
    cache="$caches/shared"
    [ "$cold" = 1 ] && cache="$caches/run$run"
    mkdir -p "$cache"
    # Scripted taps on two vehicles so the run drives, boards and pays out, not just idles.
    MESA_SHADER_CACHE_DIR="$cache" LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe \
        LP_NUM_THREADS=2 taskset -c 0,1 \
        "$game" --level "$level" --frames "$frames" --tap 120:v0 --tap 240:v1 2>&1 |
        sed -n 's/.*\(Drew .*\)/run '"$run"': \1/p'
done
