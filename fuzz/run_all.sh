#!/bin/sh
# Runs every fuzz harness for the given number of seconds, at most jobs of
# them at a time, on the seeds of make_seeds.sh, and prints per harness the
# inputs executed and the findings: crashes (sanitizer reports, aborts),
# inputs that ran out of memory and inputs that took too long.
#   fuzz/run_all.sh [seconds] [jobs] [build-dir] [harness...]
# With harness names only those run (e.g. mission savegame).
# Each harness fuzzes in a child process that is started afresh every few
# seconds: a refused file ends the game, which frees nothing, so memory left
# by refused inputs would otherwise pile up into a false out-of-memory.
# Crash inputs are kept in <build-dir>/fuzz-findings/<harness>/, the logs in
# <build-dir>/fuzz-logs/.
seconds=${1:-300}
jobs=${2:-4}
build=${3:-build-fuzz}
[ $# -gt 3 ] && shift 3 || set --
only="$*"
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
    "$h" -fork=1 -ignore_ooms=1 -ignore_timeouts=1 -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -artifact_prefix="$findings/$name/" "$corpus/$name" \
        >"$logs/$name.log" 2>&1
}

harnesses=""
for h in "$build"/fuzz/*_fuzz; do
    name=$(basename "$h" _fuzz)
    if [ -z "$only" ] || echo " $only " | grep -q " $name "; then harnesses="$harnesses $h"; fi
done

running=0
for h in $harnesses; do
    run_one "$h" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
        wait
        running=0
    fi
done
wait

total=0
printf '%-14s %12s %8s %6s %9s\n' harness executions crashes ooms timeouts
for h in $harnesses; do
    name=$(basename "$h" _fuzz)
    # The last progress line: "#<executions>: ... oom/timeout/crash: a/b/c ..."
    last=$(grep -E '^#[0-9]+: ' "$logs/$name.log" | tail -1)
    execs=$(echo "$last" | sed -n 's/^#\([0-9]*\):.*/\1/p')
    counts=$(echo "$last" | sed -n 's|.*oom/timeout/crash: \([0-9]*\)/\([0-9]*\)/\([0-9]*\).*|\1 \2 \3|p')
    set -- ${counts:-? ? ?}
    crashes=$(find "$findings/$name" -type f -name 'crash-*' | wc -l)
    [ "$3" != "?" ] && [ "$3" -gt "$crashes" ] && crashes=$3
    printf '%-14s %12s %8s %6s %9s\n' "$name" "${execs:-?}" "$crashes" "$1" "$2"
    for n in "$crashes" "$1" "$2"; do
        [ "$n" = "?" ] || total=$((total + n))
    done
done
[ "$total" -eq 0 ]
