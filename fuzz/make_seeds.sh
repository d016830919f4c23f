#!/bin/sh
# Writes the seed inputs of every fuzz harness from the data builder's own
# files into <corpus-dir>/<harness>/ (default: build-fuzz/corpus).
#   fuzz/make_seeds.sh [build-dir] [corpus-dir]
set -e
build=${1:-build-fuzz}
corpus=${2:-$build/corpus}
"$build/fuzz/fuzz_seeds" "$corpus"
for h in "$build"/fuzz/*_fuzz; do
    mkdir -p "$corpus/$(basename "$h" _fuzz)"
done
echo "seeds written to $corpus"
