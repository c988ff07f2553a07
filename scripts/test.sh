#!/usr/bin/env bash
# Sets up a fresh machine, builds everything and runs the whole test suite through CTest, then
# does the same under address and undefined-behaviour sanitizers, then fuzzes the loaders.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh --tests
jobs=$(nproc)
# ccache keeps every object a build made, so a rerun on the same machine (CI on a fresh clone
# included) compiles only what changed. Paths are hashed relative to the clone, so clones in other
# folders share the cache.
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
export TOLLBERRY_CMAKE_LAUNCHER="${launcher[*]}"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
cmake --build build -j "$jobs"
(cd build && ctest --output-on-failure -j "$jobs")
if [ "${TOLLBERRY_SKIP_SANITIZE:-0}" != "1" ]; then
  cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTOLLBERRY_SANITIZE=ON "${launcher[@]}" >/dev/null
  cmake --build build-asan -j "$jobs"
  (cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --output-on-failure -j "$jobs")
fi
# The loaders under libFuzzer for a short fixed budget (a long run is scripts/fuzz.sh by hand).
if [ "${TOLLBERRY_SKIP_FUZZ:-0}" != "1" ]; then
  ./scripts/fuzz.sh --seconds "${TOLLBERRY_FUZZ_SECONDS:-30}"
fi
