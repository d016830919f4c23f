#!/usr/bin/env bash
# Runs the README's commands that work without a window, as written and from
# where the README says, in a scratch tree whose build/bin is the build under
# test. Each command is looked up in README.md first, so the two cannot drift
# apart. Usage: readme_commands.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
readme="$1/README.md"
build_dir=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/build"
ln -s "$build_dir/bin" "$scratch/build/bin"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
# Runs a command that stands in README.md exactly as given (in a code block,
# or in backticks with the block's form "`...`"), in directory $1.
readme_run() {
  local where=$1 command=$2
  grep -qF -- "$command" "$readme" || fail "not in README.md as written: $command"
  (cd "$where" && eval "$command")
}

# From the repository root: the sample data, then again over an edited ini.
out=$(readme_run "$scratch" 'build/bin/mkdata build/data') || fail "mkdata: $out"
[[ -f "$scratch/build/data/orbitane.ini" ]] || fail "mkdata wrote no orbitane.ini"
printf '[DRIVES]\nD=cdrom\n' >>"$scratch/build/data/orbitane.ini"
edited=$(cat "$scratch/build/data/orbitane.ini")
out=$(readme_run "$scratch" 'build/bin/mkdata build/data') || fail "mkdata again: $out"
grep -q 'kept orbitane.ini' <<<"$out" || fail "mkdata did not name the kept ini: $out"
[[ "$(cat "$scratch/build/data/orbitane.ini")" == "$edited" ]] || fail "mkdata lost the edit"

# From the data directory: the example input script, then the headless run.
awk '/^    # open the menu/ { on = 1 } on && /^$/ { exit } on { print substr($0, 5) }' \
  "$readme" >"$scratch/build/data/input.txt"
[[ -s "$scratch/build/data/input.txt" ]] || fail "no example input script in README.md"
readme_run "$scratch/build/data" \
  'ORBITANE_VIDEO=headless ORBITANE_INPUT=input.txt ORBITANE_DUMP=frames ../bin/orbitane' \
  >"$scratch/out.txt" 2>&1 || fail "the headless example ended with $?: $(cat "$scratch/out.txt")"
[[ -f "$scratch/build/data/frames/last.png" ]] || fail "the headless example left no frames/last.png"
echo "README commands ran as written"
