#!/bin/sh
# Runs the found inputs of fuzz/regression/<harness>/ once each through the
# fuzz programs of a clang fuzz build; fails on the first input that a
# sanitizer or the harness refuses.
#   fuzz/run_regression.sh [build-dir]
set -e
build=${1:-build-fuzz}
build=$(cd "$build" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
# Leaks are not findings: a refused file ends the game, which frees nothing.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
count=0
for dir in "$here"/regression/*/; do
    name=$(basename "$dir")
    program="$build/fuzz/${name}_fuzz"
    if [ ! -x "$program" ]; then
        echo "no fuzz program for $name" >&2
        exit 1
    fi
    # Absolute paths: the harnesses work in a scratch directory of their own.
    for input in "$dir"*; do
        "$program" -timeout=30 "$input" >"$build/regression-$name.log" 2>&1 || {
            echo "$name: $(basename "$input") failed" >&2
            tail -30 "$build/regression-$name.log" >&2
            exit 1
        }
        count=$((count + 1))
    done
done
echo "$count found inputs ran through their fuzz programs"
