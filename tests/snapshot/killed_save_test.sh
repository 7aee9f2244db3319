#!/usr/bin/env bash
# Lab runs that save a world every tick, killed with SIGKILL at random moments:
# after the next save into the same directory no temporary file is left, and
# every file under a world's name is whole, the very world of its tick. A
# numbered world is only ever a new file, so each run after a kill takes the
# newest world out of the directory and goes on from it, and the directory
# ends up holding one unbroken run.
set -euo pipefail

lab=$VANTREL_BIN/vantrel-lab
work=$TEST_ARTIFACTS/killed-save
series=$work/series
from=$work/from.world
rm -rf "$work"
mkdir -p "$series"
source "$VANTREL_SOURCE/tests/tools/lib.sh"

world=(--seed 6 --adapter vga --bugs 30 --standard 40)
# Anything in the directory that is not a world file under its final name.
temporaries() { find "$series" -mindepth 1 -regextype posix-extended ! -regex '.*/tick-[0-9]{12}\.world' | wc -l; }
newest() { find "$series" -name 'tick-*.world' -printf '%f\n' | sort | tail -n 1; }
# The newest world, taken out of the directory to go on from; a run killed
# before its first save leaves the one it started from as the newest.
take_newest() {
  local name
  name=$(newest)
  [[ -z $name ]] || mv "$series/$name" "$from"
}
first=$series/tick-000000000000.world

kills=40 cut=0
for ((i = 1; i <= kills; i++)); do
  if ((i == 1)); then
    "$lab" "${world[@]}" --ticks 1000000000 --save-every 1 "$series" 2>>"$work/runs.err" &
  else
    take_newest
    "$lab" --load "$from" --ticks 1000000000 --save-every 1 "$series" 2>>"$work/runs.err" &
  fi
  pid=$!
  ((i > 1)) || check "the first run saves" wait_for "[[ -e '$first' ]]"
  sleep "0.$(printf '%03d' $((RANDOM % 300)))"
  kill -KILL "$pid"
  { wait "$pid"; } 2>/dev/null || true
  left=$(temporaries)
  ((left == 0)) || cut=$((cut + 1))
  # The next save: a run that saves the world it starts from alone and ends.
  take_newest
  "$lab" --load "$from" --ticks 0 --save-every 1 "$series"
  check "no temporary file is left after the save that follows kill $i" same "$(temporaries)" 0
done
echo "killed save: $cut of $kills kills left a temporary file until the next save"

# Every file is the world a run that was never killed saves at that tick, and
# there is nothing else.
last=$(newest)
ticks=$((10#${last:5:12}))
check "the killed runs saved worlds" test "$ticks" -gt 0
"$lab" "${world[@]}" --ticks "$ticks" --save-every 1 "$work/straight"
check "every world file is whole and the world of its tick" diff -r -q "$series" "$work/straight"
check "the last one loads" "$lab" --load "$series/$last" --ticks 0 --dump >/dev/null
check "the runs said nothing" same "$(cat "$work/runs.err")" ""

echo "killed save: $passed passed, $failed failed"
((failed == 0))
