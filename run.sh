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
# A window is what this script is for: without a display the game says so
# and ends (exit code 3) instead of running unseen.
export ORBITANE_VIDEO="${ORBITANE_VIDEO:-sdl}"
exec ../bin/launcher "$@"
