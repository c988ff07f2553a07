#!/usr/bin/env bash
# Sets up a fresh machine, builds the game and starts it; arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target tollberry
exec ./build/tollberry "$@"
