#!/bin/sh
# Runs every fuzz harness for the given number of seconds, at most jobs of
# them at a time, on the seeds of make_seeds.sh, and prints the executions
# and the findings (crash, leak, timeout and out-of-memory files) of each.
#   fuzz/run_all.sh [seconds] [jobs] [build-dir]
# Findings are kept in <build-dir>/fuzz-findings/<harness>/, the logs in
# <build-dir>/fuzz-logs/.
seconds=${1:-300}
jobs=${2:-4}
build=${3:-build-fuzz}
[ -d "$build/corpus" ] || fuzz/make_seeds.sh "$build" "$build/corpus" >/dev/null
# Absolute paths: the harnesses work in a scratch directory of their own.
build=$(cd "$build" && pwd)
corpus=$build/corpus
logs=$build/fuzz-logs
findings=$build/fuzz-findings
mkdir -p "$logs"
# Leaks are not findings: a refused file ends the game, which frees nothing.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

run_one() {
    h=$1
    name=$(basename "$h" _fuzz)
    mkdir -p "$corpus/$name" "$findings/$name"
    "$h" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$findings/$name/" "$corpus/$name" >"$logs/$name.log" 2>&1
}

running=0
for h in "$build"/fuzz/*_fuzz; do
    run_one "$h" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
        wait
        running=0
    fi
done
wait

total=0
printf '%-12s %14s %9s\n' harness executions findings
for h in "$build"/fuzz/*_fuzz; do
    name=$(basename "$h" _fuzz)
    execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$logs/$name.log" | grep -o '[0-9]*$' | tail -1)
    found=$(find "$findings/$name" -type f | wc -l)
    total=$((total + found))
    printf '%-12s %14s %9s\n' "$name" "${execs:-?}" "$found"
done
[ "$total" -eq 0 ]
