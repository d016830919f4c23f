#!/usr/bin/env bash
# A long headless session of the real game on the data builder's data: a
# seeded random player (keys, held keys, clicks, pointer moves, typed names,
# and now and then the ways into a new career and flight, the save screen and
# the restore screen, from the title onward) for the given virtual time.
#   tools/soak.sh [seconds] [seed] [build-dir]    (default 3600 1 build)
# Fails (exit 1, the reason on the error stream) on a crash or any exit but
# the orderly end at the script's end, a sanitizer report, a hang (a gap
# between two refreshes above one tick of the PC timer, 55 ms of virtual
# time, or no end within a generous real time), or, in a run of ten minutes
# or more of the normal build, a resident set grown by 1% or more between
# minute 5 (or the end of the player's first walk, when later) and the end
# (a shorter run gives the growth from its half-way point, unchecked: the
# first minutes still fill caches).
# Prints one line of figures (with the game's allocated blocks in use, which
# move with the screen open at the moment: a leak or a cache without bound
# shows there as a floor that keeps rising); the session's files stay in
# <build-dir>/soak-<seed>/.
set -euo pipefail
seconds=${1:-3600}
seed=${2:-1}
build=${3:-build}
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$build" && pwd)
dir=$build/soak-$seed
rm -rf "$dir"
mkdir -p "$dir"
"$build/bin/mkdata" "$dir" >/dev/null

# The player. Absolute times in ms; each line no earlier than the one before.
# It first walks each of its ways once (a new career into flight, each
# computer from flight, the save and the restore screens), so that by minute
# 5, where the growth is measured from, the session has met the screens and
# states it keeps meeting: memory a state takes the first time it is reached
# is not growth. Then it plays at random.
awk -v seed="$seed" -v total="$((seconds * 1000))" -v walked="$dir/walked.txt" '
function pick(n) { return int(rand() * n) }
function line(text) { print t " " text }
# Back to the title, then a new career into flight.
function new_career() {
    line("key ESC"); t += 500; line("key ESC"); t += 1500
    line("key N"); t += 1500; line("click 165 93"); t += 1500
    line("type ORION"); t += 600; line("key ENTER"); t += 400; line("type VEGA"); t += 600
    line("key ENTER"); t += 3000; line("click 80 70"); t += 1500; line("click 84 452"); t += 2000
    line("mouse 600 20"); t += 300; line("mouse 600 66"); t += 500; line("click 600 66"); t += 3500
    line("click 100 240"); t += 4000
}
# From flight to a computer (Alt and a letter), or off duty.
function computer(k) {
    line("press LALT"); t += 50; line("key " k); t += 50
    line("release LALT"); t += 1000
    if (k == "Q") { line("key " (rand() < 0.5 ? "Y" : "N")); t += 1500 }
}
function save_game() {
    line("key ESC"); t += 1500; line("key S"); t += 1500; line("click 470 " (153 + 20 * pick(5))); t += 1000
    line("type FIRST"); t += 600; line("key ENTER"); t += 3000
}
function restore_game() {
    line("key ESC"); t += 1500; line("key R"); t += 1500; line("click 165 93"); t += 1000
    line("click 470 153"); t += 1000; line("click 105 452"); t += 3000
}
BEGIN {
    srand(seed)
    nkeys = split("N S R ESC ESC ENTER SPACE TAB UP DOWN LEFT RIGHT A Z X C V B M L T W F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 1 2 3 4 5 6 7 8 9 0 KP_PLUS KP_MINUS KP_2 KP_4 KP_6 KP_8 PAGEUP PAGEDOWN HOME END INSERT DELETE BACKSPACE E G H I J K O P U Y COMMA PERIOD SLASH MINUS EQUALS", keys, " ")
    nheld = split("UP DOWN LEFT RIGHT A Z SPACE KP_PLUS KP_MINUS LSHIFT LCTRL", held, " ")
    nalts = split("E R T C N M Q", alts, " ")
    nwords = split("ORION VEGA KEPT FIRST A ZZZZZZZZZZZZZZZZZZZZZZZZZZ 12345", words, " ")
    t = 1000
    # The walk through every way, in the runs whose growth is checked.
    if (total >= 600000) {
        for (i = 1; i <= nalts; ++i) {
            new_career(); computer(alts[i]); line("key ESC"); t += 1500
        }
        save_game(); restore_game()
        # Where the growth is measured from: the walk done, and minute 5 passed.
        printf "%d\n", (t > 300000 ? t : 300000) > walked
    }
    while (t < total - 30000) {  # the longest step takes under 30 s
        r = rand()
        if (r < 0.40) { line("key " keys[1 + pick(nkeys)]); t += 50 + pick(1500) }
        else if (r < 0.50) {
            k = held[1 + pick(nheld)]; line("press " k); t += 100 + pick(3000); line("release " k); t += 20
        }
        else if (r < 0.70) { line("click " pick(640) " " pick(480) (rand() < 0.2 ? " right" : "")); t += 100 + pick(1500) }
        else if (r < 0.80) { line("mouse " pick(640) " " pick(480)); t += 20 + pick(300) }
        else if (r < 0.84) { line("type " words[1 + pick(nwords)]); t += 600 + pick(500) }
        else if (r < 0.85) computer(alts[1 + pick(nalts)])
        else if (r < 0.875) new_career()
        else if (r < 0.90) save_game()
        else if (r < 0.92) restore_game()
        else { t += pick(5000) }
    }
    t = total; line("end")
}' >"$dir/input.txt"

# Under AddressSanitizer freed blocks wait in a quarantine before they are
# reused: a global one of 256 MB and one of 1 MB per thread in front of it.
# Blocks held there count in the resident set, which then climbs and jumps
# with what the game freed last rather than with what it holds: both are
# turned off, so the figure is about the game. The suite itself runs with
# the quarantine on (use after free is caught there); later options win.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=0:thread_local_quarantine_size_kb=0

# A real-time limit far above any healthy run, so a hang ends the session.
limit=$((seconds * 4 + 300))
set +e
(cd "$dir" && ORBITANE_VIDEO=headless ORBITANE_INPUT=input.txt ORBITANE_SOAK_LOG=soak.log \
  timeout -s KILL "$limit" "$build/bin/orbitane" /D2 </dev/null >stdout.txt 2>stderr.txt)
code=$?
set -e

fail() { echo "soak seed $seed: $*" >&2; exit 1; }
[ "$code" -eq 137 ] && fail "no end within $limit s of real time (a hang)"
[ "$code" -eq 0 ] || fail "exit code $code (see $dir/stderr.txt)"
if grep -qE 'AddressSanitizer|LeakSanitizer|runtime error:' "$dir/stderr.txt"; then
  fail "a sanitizer report (see $dir/stderr.txt)"
fi
[ -s "$dir/soak.log" ] || fail "no soak log"
read -r end_s refreshes gap_ms _ < <(tail -1 "$dir/soak.log")
# The figures before the orderly end freed things: the last line of the
# session itself. Columns: resident set, its anonymous part, blocks in use.
read -r end_kb end_anon end_heap < <(tail -2 "$dir/soak.log" | head -1 | awk '{ print $4, $5, $6 }')
# From where the growth is measured: minute 5, or the end of the player's
# walk through every way when that is later.
base=$((seconds >= 600 ? 300 : seconds / 2))
if [ -s "$dir/walked.txt" ]; then
  base=$((($(cat "$dir/walked.txt") + 9999) / 10000 * 10))
fi
read -r base_kb base_anon base_heap < <(awk -v b="$base" '$1 >= b { print $4, $5, $6; exit }' "$dir/soak.log")
[ "$end_s" -ge $((seconds - 10)) ] || fail "the session ended at ${end_s} s of $seconds"
[ "$gap_ms" -le 55 ] || fail "a gap of $gap_ms ms between two refreshes"
[ -n "$base_kb" ] || fail "no figure at ${base} s"
percent() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b - a) * 100 / a }'; }
growth=$(percent "$base_kb" "$end_kb")
echo "soak seed $seed: ${end_s} s, $refreshes refreshes, longest gap $gap_ms ms," \
  "resident ${base_kb} KB at ${base} s, ${end_kb} KB at the end (${growth}%)," \
  "anonymous ${base_anon} KB, ${end_anon} KB ($(percent "$base_anon" "$end_anon")%)," \
  "blocks in use ${base_heap} KB, ${end_heap} KB"
# The bar holds for the game's own memory. Under the sanitizers the
# resident set is theirs as much as the game's: their allocator keeps memory
# for each size of block it has handed out and never returns it, and their
# tables of allocation stacks and shadow grow with every new path the session
# takes (a one-hour run: about 1 MB more, while the blocks the game holds,
# which the sanitizer counts exactly, move only with the screen open and its
# bounded records). The figures are printed there, not checked.
sanitized=0
grep -q '^ORBITANE_SANITIZE:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null && sanitized=1
if [ "$seconds" -ge 600 ] && [ "$sanitized" -eq 0 ]; then
  awk -v a="$base_kb" -v b="$end_kb" 'BEGIN { exit !((b - a) * 100 < a) }' ||
    fail "the resident set grew by ${growth}%"
fi
