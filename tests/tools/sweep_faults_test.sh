#!/usr/bin/env bash
# tools/sweep under faults: two sweeps into one CSV, a disk that fills and
# frees during a sweep (under the CSV, the job log or parallel's temporary
# files), stops by signal (during the runs, of labs that do not hear them, of a
# resumed sweep, and while duplicate rows are removed), and a sweep of a
# million seeds.
set -euo pipefail
set -m  # each sweep started in the background gets a process group of its own, as from a shell

sweep=$VANTREL_SOURCE/tools/sweep
lab=$VANTREL_BIN/vantrel-lab
work=$TEST_ARTIFACTS/sweep-faults
source "$(dirname "$0")/lib.sh"
trap release_small_disks EXIT
release_small_disks
for dir in "$work"/*/; do ! mountpoint -q "$dir" || umount -l "$dir"; done
rm -rf "$work"
mkdir -p "$work"

# A lab that takes a while over each run, so that a test can act while runs
# are under way, and logs each run it starts.
slow_lab=$work/slow-lab
cat >"$slow_lab" <<'EOS'
#!/usr/bin/env bash
if [[ " $* " != *" --seed 0 --ticks 0 "* ]]; then
  printf '%s\n' "$*" >>"$RUNS_LOG"
  sleep "${SLOW:-0.3}"
fi
exec "$REAL_LAB" "$@"
EOS
chmod +x "$slow_lab"
export REAL_LAB=$lab RUNS_LOG=$work/runs.log

lines() { if [[ -e $1 ]]; then wc -l <"$1"; else echo 0; fi; }
fields() { head -n 1 "$1" | awk -F, '{ print NF }'; }
# Every line has the header's number of fields and ends in a newline.
whole_rows() {
  local n
  n=$(fields "$1")
  [[ $(tail -c 1 "$1" | wc -l) == 1 ]] && awk -F, -v n="$n" 'NF != n { bad = 1 } END { exit bad }' "$1"
}
# The lab's own lines for seeds A..B with the extra flags given.
lab_rows() {
  local seed lo=$1 hi=$2
  shift 2
  for ((seed = lo; seed <= hi; seed++)); do "$lab" --summary --seed "$seed" "$@"; done | sort
}
rows() { tail -n +2 "$1" | sort; }
# Every row of the CSV is one of the lab's lines, each at most once.
rows_among() { [[ -z $(rows "$1" | uniq -d) && -z $(comm -23 <(rows "$1") <(printf '%s\n' "$2")) ]]; }
no_temps() { [[ -z $(find "$(dirname "$1")" -name ".$(basename "$1").tmp-*") ]]; }
# Every run the job log counts as done has its row.
log_agrees() {
  local seq exit signal command seed
  while IFS=$'\t' read -r seq _ _ _ _ _ exit signal command; do
    [[ $seq != Seq && $exit == 0 && $signal == 0 ]] || continue
    seed=${command#*--seed }
    seed=${seed%% *}
    grep -q "^$seed," "$1" || { echo "logged as done, no row: $command" >&2; return 1; }
  done <"$1.joblog"
}

# Two sweeps into one CSV: the second is refused with one line while the first
# is under way, and the first gathers each row once.
out=$work/together.csv
want=$(lab_rows 1 6 --ticks 50)
"$sweep" --seeds 1-6 --ticks 50 --jobs 2 --lab "$slow_lab" --out "$out" 2>"$work/first.err" &
first=$!
check "the first sweep gets under way" wait_for '[[ -s $RUNS_LOG ]]'
set +e
said=$("$sweep" --seeds 1-6 --ticks 50 --jobs 2 --lab "$slow_lab" --out "$out" 2>&1)
status=$?
set -e
check "a second sweep into the same CSV is refused with status 2" same "$status" 2
check "with one line" same "$said" \
  "sweep: --out: another sweep is writing $out; wait for it to end or choose another file"
status=0
wait "$first" || status=$?
check "the first sweep succeeds" same "$status" 0
check "and has each row once" same "$(rows "$out")" "$want"
check "and says nothing" same "$(cat "$work/first.err")" ""
check "its job log has one line a run" same "$(tail -n +2 "$out.joblog" | wc -l)" 6

# A disk that fills during a sweep and frees again: the sweep stops with one
# line and status 1, keeping whole rows only, and, started again, completes.
disk=$work/disk
out=$disk/full.csv
filling_lab=$work/filling-lab
cat >"$filling_lab" <<'EOS'
#!/usr/bin/env bash
# The disk fills at the run of seed 3 and frees at that of seed 35; the rows
# of the runs between cross a page of the disk, which the CSV cannot get.
[[ " $* " != *" --seed 3 "* ]] || head -c 1G /dev/zero >"$FILL" 2>/dev/null
[[ " $* " != *" --seed 35 "* ]] || rm -f "$FILL"
exec "$REAL_LAB" "$@"
EOS
chmod +x "$filling_lab"
want=$(lab_rows 1 40 --ticks 10)
if small_disk "$disk" 64k; then
  export FILL=$disk/filler
  set +e
  said=$("$sweep" --seeds 1-40 --ticks 10 --jobs 1 --lab "$filling_lab" --out "$out" 2>&1)
  status=$?
  set -e
else
  # No mounting here: a file-size limit makes the CSV's writes fail the same way.
  mkdir -p "$disk"
  export FILL=/dev/null
  set +e
  said=$(ulimit -f 4 && "$sweep" --seeds 1-40 --ticks 10 --jobs 1 --lab "$filling_lab" --out "$out" 2>&1)
  status=$?
  set -e
fi
check "a sweep onto a disk that fills fails with status 1" same "$status" 1
check "with one line saying so" same "$said" \
  "sweep: cannot write $out: No space left on device; the sweep stopped, run the same command again to finish it"
check "and whole rows only" whole_rows "$out"
check "each of them right" rows_among "$out" "$want"
check "but not all" test "$(rows "$out" | wc -l)" -lt 40
check "its job log agrees with the CSV" log_agrees "$out"
check "no temporary file is left" no_temps "$out"
rm -f "$FILL"
check "started again with room, it succeeds" "$sweep" --seeds 1-40 --ticks 10 --jobs 1 --lab "$filling_lab" --out "$out"
check "and the CSV has every row once" same "$(rows "$out")" "$want"
release_small_disks

# A disk with no room for the job log, and one with none for parallel's own
# temporary files: parallel's warnings and its four lines become one line.
# (These need a disk of their own; a file-size limit would fail differently.)
one_line_about() {
  [[ $1 != *$'\n'* && $1 == "sweep: cannot write $2"*": No space left on device"*"; the sweep stopped, run the same command again to finish it" ]] ||
    { printf 'got: %s\n' "$1" >&2; return 1; }
}
if small_disk "$disk" 8k; then
  out=$disk/no-log.csv
  set +e
  said=$("$sweep" --seeds 1-200 --ticks 10 --jobs 2 --lab "$lab" --out "$out" 2>&1)
  status=$?
  set -e
  check "a sweep whose job log finds no room fails with status 1" same "$status" 1
  check "with one line about its files" one_line_about "$said" "$disk/no-log.csv"
  check "its rows are whole" whole_rows "$out"
  release_small_disks
  small_disk "$disk" 64k
  fill_disk "$disk/filler"
  out=$work/tmpdir-full.csv
  set +e
  said=$(TMPDIR=$disk "$sweep" --seeds 1-40 --ticks 10 --jobs 2 --lab "$lab" --out "$out" 2>&1)
  status=$?
  set -e
  check "a sweep whose temporary folder is full fails with status 1" same "$status" 1
  check "with one line naming that folder" one_line_about "$said" "the temporary files of parallel in $disk"
  check "its rows are whole" whole_rows "$out"
  check "started again with room, it succeeds" "$sweep" --seeds 1-40 --ticks 10 --jobs 2 --lab "$lab" --out "$out"
  check "with every row once" same "$(rows "$out")" "$want"
  release_small_disks
fi

# A TERM for the sweep alone stops its runs too: nothing writes on after it
# has ended, and what it wrote is whole and agrees with its job log.
rm -f "$RUNS_LOG"
out=$work/stopped.csv
want=$(lab_rows 1 12 --ticks 20)
"$sweep" --seeds 1-12 --ticks 20 --jobs 2 --lab "$slow_lab" --out "$out" 2>"$work/stopped.err" &
pid=$!
check "the sweep to stop gets under way" wait_for '(($(lines "$out") >= 3))'
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
check "a sweep stopped by TERM exits 1" same "$status" 1
check "and says how to go on" same "$(cat "$work/stopped.err")" \
  "sweep: stopped before every run was done; run the same command again to resume"
before=$(cat "$out")
sleep 1
check "nothing writes the CSV after the sweep ended" same "$(cat "$out")" "$before"
check "no lab of it is left running" same "$(pgrep -f "$slow_lab" | wc -l)" 0
check "its rows are whole" whole_rows "$out"
check "and right" rows_among "$out" "$want"
check "and its job log agrees" log_agrees "$out"
# Ctrl-C reaches the whole process group.
"$sweep" --seeds 1-12 --ticks 20 --jobs 2 --lab "$slow_lab" --out "$out" 2>"$work/stopped.err" &
pid=$!
export rows_now; rows_now=$(lines "$out")
check "the resumed sweep gets under way" wait_for '(($(lines "$out") > rows_now))'
kill -INT -- "-$pid"
status=0
wait "$pid" || status=$?
check "a sweep stopped by Ctrl-C exits 1" same "$status" 1
check "its rows are whole and right" rows_among "$out" "$want"
check "and its job log agrees" log_agrees "$out"
check "started again, it completes the CSV" "$sweep" --seeds 1-12 --ticks 20 --jobs 2 --lab "$slow_lab" --out "$out"
check "with every row once" same "$(rows "$out")" "$want"

# A stop reaches labs that do not hear it, wherever they wait: in a check of a
# value before the runs, or in a run. None of them is left once the sweep has
# ended, and the sweep ends at once.
deaf_lab=$work/deaf-lab
cat >"$deaf_lab" <<'EOS'
#!/usr/bin/env bash
# Deaf to TERM and Ctrl-C; waits where DEAF says: in the check of --rate 40, or in the run of seed 2.
trap '' TERM INT
if [[ ($DEAF == check && " $* " == *" --seed 0 --ticks 0 --rate 40 "*) ||
      ($DEAF == run && " $* " == *" --seed 2 "* && " $* " != *" --ticks 0 "*) ]]; then
  echo $$ >>"$DEAF_PIDS"
  exec sleep 600
fi
exec "$REAL_LAB" "$@"
EOS
chmod +x "$deaf_lab"
export DEAF_PIDS=$work/deaf.pids
declare -A said_when=([check]="sweep: stopped before the first run"
  [run]="sweep: stopped before every run was done; run the same command again to resume")
# A lab killed is gone, or a zombie where nothing reaps the orphans.
none_left() { [[ -z $(xargs -r ps -o stat= -p <"$DEAF_PIDS" | grep -v '^Z') ]]; }
for deaf in check run; do
  out=$work/deaf-$deaf.csv
  : >"$DEAF_PIDS"
  DEAF=$deaf "$sweep" --seeds 1-3 --ticks 10 --rate 40 --jobs 2 --lab "$deaf_lab" --out "$out" 2>"$work/deaf.err" &
  pid=$!
  check "a lab waits, deaf, in a $deaf" wait_for '[[ -s $DEAF_PIDS ]]'
  kill -TERM "$pid"
  status=0
  started=$SECONDS
  wait "$pid" || status=$?
  check "the sweep stopped with a deaf lab in a $deaf exits 1" same "$status" 1
  check "and says so in one line" same "$(cat "$work/deaf.err")" "${said_when[$deaf]}"
  check "within seconds" test $((SECONDS - started)) -lt 10
  check "and leaves no lab of it running" wait_for none_left 2
  xargs -r kill -KILL <"$DEAF_PIDS" 2>/dev/null || true
done

# A resumed sweep that is stopped still removes the copy of a row it made again.
# The job log loses its last line, as when a stop came between a row and its
# line in the log; the resumed sweep makes that run again and is stopped after.
out=$work/resumed-stopped.csv
want=$(lab_rows 1 12 --ticks 20)
"$sweep" --seeds 1-12 --ticks 20 --jobs 2 --lab "$slow_lab" --out "$out" 2>/dev/null &
pid=$!
check "a sweep to stop and resume gets under way" wait_for '(($(lines "$out") >= 4))'
kill -TERM "$pid"
wait "$pid" || true
head -n -1 "$out.joblog" >"$work/joblog" && cat "$work/joblog" >"$out.joblog"
"$sweep" --seeds 1-12 --ticks 20 --jobs 2 --lab "$slow_lab" --out "$out" 2>"$work/resumed.err" &
pid=$!
check "the resumed sweep makes a row again" wait_for '[[ -n $(rows "$out" | uniq -d) ]]'
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
check "the resumed sweep was stopped" same "$status:$(cat "$work/resumed.err")" \
  "1:sweep: stopped before every run was done; run the same command again to resume"
check "and its CSV has no row twice" rows_among "$out" "$want"
check "and its job log agrees" log_agrees "$out"

# A stop while duplicate rows are removed leaves the CSV whole. The stop comes
# from a program that writes the CSV's rows into its directory: it writes a
# part of them and stops the sweep.
out=$work/dedup.csv
want=$(lab_rows 1 4 --ticks 30)
"$sweep" --seeds 1-4 --ticks 30 --lab "$lab" --out "$out"
head -n -2 "$out.joblog" >"$work/joblog" && cat "$work/joblog" >"$out.joblog"
mkdir -p "$work/stopping-tools"
cat >"$work/stopping-tools/stop-midway" <<'EOS'
#!/usr/bin/env bash
real=/usr/bin/${0##*/}
into=$(readlink -f /proc/$$/fd/1)
if [[ ! -e $STOP_CSV.stopped && -f $into && ($into == "$STOP_CSV" ||
      ($into == "$(dirname "$STOP_CSV")"/* && ${!#} == "$STOP_CSV")) ]]; then
  touch "$STOP_CSV.stopped"
  "$real" "$@" | head -c 300
  kill -TERM 0
  sleep 5
fi
exec "$real" "$@"
EOS
chmod +x "$work/stopping-tools/stop-midway"
for tool in awk cat; do ln -sf stop-midway "$work/stopping-tools/$tool"; done
set +e
PATH=$work/stopping-tools:$PATH STOP_CSV=$out "$sweep" --seeds 1-4 --ticks 30 --lab "$lab" --out "$out" \
  2>"$work/dedup.err" &
wait $!
status=$?
set -e
check "the stop did come during the removal" test -e "$out.stopped"
check "a sweep stopped while removing duplicates fails" test "$status" != 0
check "and keeps every row" same "$(rows "$out" | sort -u)" "$want"
check "its CSV starts with the header" same "$(head -n 1 "$out")" "$("$lab" --summary-header)"
check "its rows are whole" whole_rows "$out"
check "no temporary file is left" no_temps "$out"
check "started again, it succeeds" "$sweep" --seeds 1-4 --ticks 30 --lab "$lab" --out "$out"
check "and keeps each row once" same "$(rows "$out")" "$want"

# A million seeds, the most --seeds takes: the runs start (a list this long
# does not fit in an argument list), stop, and resume where they stopped.
out=$work/million.csv
# The lab notes each run it starts, round by round.
noting_lab=$work/noting-lab
cat >"$noting_lab" <<'EOS'
#!/usr/bin/env bash
printf '%s\n' "$*" >>"$STARTS"
exec "$REAL_LAB" "$@"
EOS
chmod +x "$noting_lab"
million=(--seeds 0-999999 --ticks 0 --jobs 2 --lab "$noting_lab" --out "$out")
for round in 1 2; do
  STARTS=$work/starts.$round "$sweep" "${million[@]}" 2>"$work/million.err" &
  pid=$!
  check "a million-seed sweep makes runs (round $round)" wait_for "((\$(lines '$out') > 30 * $round))" 30
  kill -TERM "$pid" 2>/dev/null || true
  status=0
  wait "$pid" || status=$?
  check "and stops with status 1 (round $round)" same "$status" 1
done
check "its rows are whole" whole_rows "$out"
check "and are the lab's lines" same "$(sed -n 2p "$out")" "$("$lab" --summary --seed "$(sed -n 2p "$out" | cut -d, -f1)" --ticks 0)"
# The seeds below the highest row that have none are the runs the last stop
# cut short: at most one a job, each started in the last round; one missing
# from an earlier round would be a gap the resume left.
gaps() {
  local seed count=0
  for seed in $(comm -13 <(tail -n +2 "$out" | cut -d, -f1 | sort) <(seq 0 "$(tail -n +2 "$out" | cut -d, -f1 | sort -n |
      tail -n 1)" | sort)); do
    grep -qx -- "--summary --seed $seed --ticks 0" "$work/starts.2" || echo "seed $seed was never made again"
    count=$((count + 1))
  done
  ((count <= 2)) || echo "$count seeds missing"
}
check "the resumed runs went on without a gap or a repeat" same \
  "$(tail -n +2 "$out" | cut -d, -f1 | sort -n | uniq -d | sed 's/^/seed twice: /')$(gaps)" ""
check "and its job log agrees" log_agrees "$out"

echo "sweep faults: $passed passed, $failed failed"
((failed == 0))
