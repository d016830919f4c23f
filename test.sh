#!/usr/bin/env bash
# Sets up, builds and runs every test: a normal build and one under
# AddressSanitizer and UndefinedBehaviorSanitizer; then the fuzz programs,
# built with clang, run over the inputs the fuzzers found.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-packages.sh
jobs=$(nproc)
export ORBITANE_VIDEO=headless
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORBITANE_SANITIZE=ON >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS=suppressions="$PWD/tools/lsan.supp" \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DORBITANE_FUZZ=ON -DORBITANE_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$jobs" --target fuzz_all
fuzz/run_regression.sh build-fuzz
