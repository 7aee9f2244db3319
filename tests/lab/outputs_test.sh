#!/usr/bin/env bash
# vantrel-lab's outputs under faults: a disk that fills and frees during a run,
# standard output that takes nothing, signals and a kill in the middle of a
# CSV, and output paths that cannot be written, found before the world starts.
set -euo pipefail
set -m  # each run started in the background gets a process group of its own

lab=$VANTREL_BIN/vantrel-lab
work=$TEST_ARTIFACTS/outputs
source "$VANTREL_SOURCE/tests/tools/lib.sh"
trap release_small_disks EXIT
release_small_disks
! mountpoint -q "$work/disk" || umount -l "$work/disk"
rm -rf "$work"
mkdir -p "$work"

# Run the lab, for 20 s at most; its status and what it said, both streams, in $status and $said.
run() {
  status=0
  said=$(timeout 20 "$lab" "$@" 2>&1) || status=$?
}
lines() { if [[ -e $1 ]]; then wc -l <"$1"; else echo 0; fi; }
# Every line has the header's number of fields and the file ends in a newline.
whole_rows() {
  local n
  n=$(head -n 1 "$1" | awk -F, '{ print NF }')
  [[ -s $1 && $(tail -c 1 "$1" | wc -l) == 1 ]] && awk -F, -v n="$n" 'NF != n { bad = 1 } END { exit bad }' "$1" ||
    { echo "$1: not whole rows: $(tail -n 1 "$1" | head -c 200)" >&2; return 1; }
}
# The rows are those of ticks 0, 1, 2, ... with none missing or run together.
every_tick() { tail -n +2 "$1" | cut -d, -f1 | awk '$1 != NR - 1 { print "row " NR + 1 " is tick " $1; bad = 1; exit } END { exit bad }'; }
no_temps() { [[ -z $(find "$1" -name '*.??????' -newer "$work") ]]; }
long_run=(--seed 3 --adapter cga --bugs 20 --rate 100 --every 1)

# A disk that fills while the run writes its CSV and frees again: the run ends
# with one line and status 1, and the CSV holds whole rows of every tick up to there.
if small_disk "$work/disk" 4m; then
  csv=$work/disk/run.csv
  "$lab" "${long_run[@]}" --ticks 400000 --csv "$csv" 2>"$work/fill.err" &
  pid=$!
  check "the run writes rows" wait_for "((\$(lines '$csv') > 2000))"
  fill_disk "$work/disk/filler"
  sleep 0.3
  rm -f "$work/disk/filler"
  status=0
  wait "$pid" || status=$?
  check "a run whose disk fills ends with status 1" same "$status" 1
  check "with one line naming the CSV" same "$(cat "$work/fill.err")" \
    "vantrel-lab: --csv: $csv: cannot write: No space left on device"
  check "its CSV has whole rows" whole_rows "$csv"
  check "one for every tick until then" every_tick "$csv"

  # A PNG that does not fit leaves nothing under its name, nor beside it.
  fill_disk "$work/disk/filler"
  run --seed 1 --ticks 5 --png "$work/disk/end.png"
  check "a PNG onto a full disk fails with status 1" same "$status" 1
  check "with one line" same "$said" "vantrel-lab: --png: $work/disk/end.png: cannot write: No space left on device"
  check "and leaves no PNG" test ! -e "$work/disk/end.png"
  check "nor a temporary file" no_temps "$work/disk"
  run --seed 1 --ticks 5 --png-every 2 "$work/disk/frames"
  check "a frame onto a full disk fails with status 1" same "$status" 1
  check "with one line" same "$said" \
    "vantrel-lab: --png-every: $work/disk/frames/frame-000000.png: cannot write: No space left on device"
  check "and leaves no frame" same "$(ls -A "$work/disk/frames")" ""
  release_small_disks
else
  echo "outputs: no tmpfs can be mounted here; the full-disk cases are left out" >&2
fi

# Standard output that takes nothing fails the run, with one line.
for flags in "--dump" "--summary" "--summary-header" "--summary-header --summary" "--help"; do
  status=0
  # shellcheck disable=SC2086  # the flags are words
  said=$("$lab" --seed 1 --ticks 3 $flags 2>&1 >/dev/full) || status=$?
  check "$flags into a full standard output exits 1" same "$status" 1
  check "$flags says so in one line" same "$said" \
    "vantrel-lab: ${flags##* }: cannot write standard output: No space left on device"
done
run --seed 1 --ticks 3 --csv /dev/full
check "a CSV into a full device exits 1" same "$status:$said" \
  "1:vantrel-lab: --csv: /dev/full: cannot write: No space left on device"

# Killed in the middle of its CSV, a run leaves whole rows only.
csv=$work/killed.csv
"$lab" "${long_run[@]}" --ticks 2000000 --csv "$csv" &
pid=$!
check "the run to kill writes rows" wait_for "((\$(lines '$csv') > 3000))"
kill -KILL "$pid"
{ wait "$pid"; } 2>/dev/null || true
check "a killed run's CSV has whole rows" whole_rows "$csv"
check "one for every tick it wrote" every_tick "$csv"

# Stopped by INT or TERM, a run ends its CSV on a whole row and prints its
# summary for the ticks it ran.
for signal in INT TERM; do
  csv=$work/stopped-$signal.csv
  "$lab" "${long_run[@]}" --ticks 2000000 --csv "$csv" --summary >"$work/stopped.out" 2>&1 &
  pid=$!
  check "the run to stop by $signal writes rows" wait_for "((\$(lines '$csv') > 3000))"
  kill "-$signal" "$pid"
  status=0
  wait "$pid" || status=$?
  check "a run stopped by $signal exits $((128 + $(kill -l "$signal")))" same "$status" "$((128 + $(kill -l "$signal")))"
  check "its CSV has whole rows ($signal)" whole_rows "$csv"
  check "its summary is for the ticks it ran ($signal)" same "$(cut -d, -f10 "$work/stopped.out")" \
    "$(tail -n 1 "$csv" | cut -d, -f1)"
done

# Every output path is checked before the world starts: a run that could not
# write its files at the end is refused at once, not after all its ticks.
mkdir -p "$work/a dir" "$work/read-only"
chmod 0555 "$work/read-only"
cases=(
  "--csv: the file name must not be empty|--csv|EMPTY"
  "--png: the file name must not be empty|--png|EMPTY"
  "--csv: $work/a dir: is a directory|--csv|$work/a dir"
  "--csv: $work/nowhere/run.csv: cannot create: No such file or directory|--csv|$work/nowhere/run.csv"
  "--png: $work/a dir: is a directory|--png|$work/a dir"
  "--png: $work/nowhere/end.png: cannot create a file beside it: No such file or directory|--png|$work/nowhere/end.png"
  "--png: /dev/null: not a regular file|--png|/dev/null"
)
if [[ $(id -u) != 0 ]]; then
  cases+=("--png-every: cannot write in directory $work/read-only: Permission denied|--png-every|10|$work/read-only")
fi
for c in "${cases[@]}"; do
  IFS='|' read -r -a words <<<"$c"
  [[ ${words[-1]} != EMPTY ]] || words[-1]=''
  start=$SECONDS
  run --seed 1 --ticks 100000000 "${words[@]:1}"
  check "refused before the world starts: ${words[*]:1}" same "$status:$said" "2:vantrel-lab: ${words[0]}"
  check "and at once: ${words[*]:1}" test $((SECONDS - start)) -lt 5
done

echo "outputs: $passed passed, $failed failed"
((failed == 0))
