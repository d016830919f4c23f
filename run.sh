#!/usr/bin/env bash
# Sets up, builds, writes the sample data and starts the game.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-packages.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
data=build/data
if [[ -x build/bin/mkdata ]]; then build/bin/mkdata "$data"; else mkdir -p "$data"; fi
cd "$data"
exec ../bin/launcher "$@"
