#!/usr/bin/env bash
# A saved file survives a power cut only when its bytes reach the disk before
# its name does, and its name before the save is called done: for every world
# file and picture the lab writes, new or over an older one, numbered or named,
# with unnamed temporary files and without, the calls come in this order: the
# file flushed, then linked or renamed to its name, then its folder flushed.
# A preloaded library (save_calls.c) notes the calls as they happen.
set -euo pipefail

lab=$VANTREL_BIN/vantrel-lab
work=$TEST_ARTIFACTS/save-order
rm -rf "$work"
mkdir -p "$work"
source "$VANTREL_SOURCE/tests/tools/lib.sh"

compiler=$(command -v cc || command -v gcc || command -v clang || true)
if [[ -z $compiler ]]; then
  echo "save order: no C compiler to build the call log with; skipped"
  exit 77
fi
"$compiler" -shared -fPIC -O1 -o "$work/save_calls.so" "$VANTREL_SOURCE/tests/snapshot/save_calls.c" -ldl

# Runs the lab with the calls noted in $work/calls; the named way (no unnamed
# files) when $named is set.
run() {
  : >"$work/calls"
  env LD_PRELOAD="$work/save_calls.so" SAVE_CALLS_LOG="$work/calls" ${named:+SAVE_CALLS_NAMED=1} \
    "$lab" --seed 1 --adapter cga --bugs 10 "$@"
}

# Whether the calls show, for the file at $1: its flush, then the name it has
# now given to it, then its folder's flush, each step after the one before.
in_order() {
  local path=$1
  awk -v ino="$(stat -c %i "$path")" -v folder="$(stat -c %i "$(dirname "$path")")" -v name="$(basename "$path")" '
    step == 0 && $1 == "fsync" && $2 == "file" && $3 == ino { step = 1 }
    $1 == "place" && $2 == ino && $3 == folder && $4 == name { placed = 1; if (step == 1) step = 2 }
    step == 2 && $1 == "fsync" && $2 == "folder" && $3 == folder { step = 3 }
    END {
      if (step == 3) exit 0
      if (!placed) print "never given its name"
      else if (step < 2) print "given its name before it was flushed"
      else print "its folder never flushed after it was given its name"
      exit 1
    }' "$work/calls" >&2 || { sed 's/^/  /' "$work/calls" >&2; return 1; }
}

for way in unnamed named; do
  named=
  [[ $way == unnamed ]] || named=1
  dir=$work/$way
  mkdir -p "$dir"
  run --ticks 2 --save "$dir/w.world"
  check "$way: a new world file" in_order "$dir/w.world"
  if [[ $way == named ]]; then
    check "named: the unnamed file was refused, so the named way was taken" grep -qx "unnamed refused" "$work/calls"
  fi
  run --ticks 3 --save "$dir/w.world"
  check "$way: a world file over an older one" in_order "$dir/w.world"
  run --ticks 2 --png "$dir/p.png"
  check "$way: a new picture" in_order "$dir/p.png"
  run --ticks 2 --png "$dir/p.png"
  check "$way: a picture over an older one" in_order "$dir/p.png"
  run --ticks 2 --save-every 1 "$dir/series" --png-every 2 "$dir/frames"
  for tick in 0 1 2; do
    check "$way: numbered world $tick" in_order "$dir/series/tick-00000000000$tick.world"
  done
  check "$way: numbered frame 0" in_order "$dir/frames/frame-000000.png"
  check "$way: numbered frame 1" in_order "$dir/frames/frame-000001.png"
done

echo "save order: $passed passed, $failed failed"
((failed == 0))
