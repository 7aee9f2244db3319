#!/usr/bin/env bash
# tools/sweep --load: every run of a sweep starts from one world file, and the
# sweep refuses what the file fixes and what is no file; a path may hold a newline.
set -euo pipefail

sweep=$VANTREL_SOURCE/tools/sweep
lab=$VANTREL_BIN/vantrel-lab
work=$TEST_ARTIFACTS/sweep-load
rm -rf "$work"
mkdir -p "$work"

source "$(dirname "$0")/lib.sh"
same() { [[ $1 == "$2" ]] || { printf 'got:  %s\nwant: %s\n' "$1" "$2" >&2; return 1; }; }
rows() { tail -n +2 "$1" | sort; }

world=$work/world.at300
"$lab" --seed 4 --adapter cga --bugs 20 --ticks 300 --save "$world"
expected=$(for rate in 50 100; do for new in restart 30; do
  if [[ $new == restart ]]; then flag=(--restart); else flag=(--new "$new"); fi
  "$lab" --summary --load "$world" --ticks 200 --rate "$rate" "${flag[@]}"
done; done | sort)

out=$work/branches.csv
check "a sweep from a world file succeeds" env VANTREL_LAB="$lab" "$sweep" --load "$world" --ticks 200 \
  --rate 50,100 --new restart,30 --out "$out"
check "it has a row for every branch" same "$(wc -l <"$out")" 5
check "each row is the lab's line for that branch" same "$(rows "$out")" "$expected"
check "every row goes on from tick 300 to 500" same "$(tail -n +2 "$out" | cut -d, -f9 | sort -u)" 500

# The file is part of the sweep: once it changes, the CSV belongs to another one.
"$lab" --seed 4 --adapter cga --bugs 20 --ticks 301 --save "$world"
set +e
message=$(env VANTREL_LAB="$lab" "$sweep" --load "$world" --ticks 200 --rate 50,100 --new restart,30 --out "$out" 2>&1)
status=$?
set -e
check "a changed world file is another sweep" same "$status:${message%%;*}" \
  "2:sweep: --out: $out holds another sweep (see $out.sweep)"

refused() {
  local want=$1
  shift
  local got status
  set +e
  got=$(env VANTREL_LAB="$lab" "$sweep" --out "$work/refused.csv" "$@" 2>&1)
  status=$?
  set -e
  same "$status:$got" "2:$want" && [[ ! -e $work/refused.csv ]]
}
check "--seeds with --load is refused" refused \
  "sweep: --seeds: the world file fixes the seed; leave it out with --load" --load "$world" --seeds 1-3
check "--adapter with --load is refused" refused \
  "sweep: --adapter: the world file fixes the adapter; leave it out with --load" --load "$world" --adapter cga
printf 'not a world' >"$work/bad"
check "a bad world file is refused by the lab's own line" refused \
  "vantrel-lab: $work/bad: is not a vantrel world file" --load "$work/bad"
# Anything but a regular file is refused before it is read: a FIFO with no
# writer would keep the check waiting for ever.
mkfifo "$work/fifo"
mkdir "$work/folder"
set +e
said=$(timeout 20 env VANTREL_LAB="$lab" "$sweep" --out "$work/refused.csv" --load "$work/fifo" 2>&1)
status=$?
set -e
check "a FIFO is refused at once" same "$status:$said" "2:sweep: --load: $work/fifo is not a regular file"
check "a folder is refused" refused "sweep: --load: $work/folder is not a regular file" --load "$work/folder"

# A world file whose path holds a newline is one file, in every run and in the job log.
odd=$'world\nat 300'
cp "$world" "$work/$odd"
out=$work/odd.csv
check "a sweep from a file with a newline in its name succeeds" env VANTREL_LAB="$lab" "$sweep" --load "$work/$odd" \
  --ticks 200 --rate 50,100 --out "$out"
check "and makes one run per rate, from that file" same "$(rows "$out")" "$(for rate in 50 100; do
  "$lab" --summary --load "$world" --ticks 200 --rate "$rate"
done | sort)"
check "its job log has a line per run" same "$(tail -n +2 "$out.joblog" | wc -l)" 2
check "started again, it is the same sweep and adds nothing" env VANTREL_LAB="$lab" "$sweep" --load "$work/$odd" \
  --ticks 200 --rate 50,100 --out "$out"
check "so the CSV keeps its rows" same "$(wc -l <"$out")" 3

echo "sweep --load: $passed passed, $failed failed"
((failed == 0))
