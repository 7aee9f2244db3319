#!/usr/bin/env bash
# tools/sweep --every K keeps each run's series in FILE.series.csv, every row
# with the run's flags and the command that replays it, written whole and
# resumed as the summary is; --until ends the runs where a condition holds.
set -euo pipefail
set -m  # each sweep started in the background gets a process group of its own, as from a shell

sweep=$VANTREL_SOURCE/tools/sweep
lab=$VANTREL_BIN/vantrel-lab
work=$TEST_ARTIFACTS/sweep-series
rm -rf "$work"
mkdir -p "$work"
source "$(dirname "$0")/lib.sh"

rows() { tail -n +2 "$1" | sort; }
lines() { if [[ -e $1 ]]; then wc -l <"$1"; else echo 0; fi; }
# The series a run of the lab writes with these flags, each row after the run's
# flags as its summary line has them and its command: what FILE.series.csv holds for it.
lab_series() {
  local replay=$1 flags
  shift
  "$lab" "$@" --quiet --csv "$work/one.csv" >/dev/null
  flags=$("$lab" "$@" --summary | cut -d, -f1-9)
  tail -n +2 "$work/one.csv" | sed "s|^|$flags,$replay,|"
}

flags=(--seeds 1-3 --ticks 2000 --rate 50,100 --every 400)
out=$work/series.csv
check "a sweep with --every succeeds" "$sweep" "${flags[@]}" --lab "$lab" --out "$out"
check "its series starts with the run's flags, the replay, then the lab's columns" same "$(head -n 1 "$out.series.csv")" \
  "seed,adapter,bugs,standard,multiplier,rate,restart,new,ticks,replay,$("$lab" --seed 0 --ticks 0 --quiet --csv /dev/stdout | head -n 1)"
want=$(for seed in 1 2 3; do for rate in 50 100; do
  lab_series "vantrel-lab --seed $seed --ticks 2000 --rate $rate --every 400" --seed "$seed" --ticks 2000 --rate "$rate" \
    --every 400
done; done | sort)
check "every run's series is the lab's own, after its flags and replay" same "$(rows "$out.series.csv")" "$want"
check "its summary rows are the lab's lines as without --every" same "$(rows "$out")" "$(for seed in 1 2 3; do
  for rate in 50 100; do "$lab" --summary --seed "$seed" --ticks 2000 --rate "$rate"; done; done | sort)"
# Any row's replay makes that run again: the same line, the same series.
replay=$(sed -n 9p "$out.series.csv" | cut -d, -f10)
read -r -a words <<<"${replay#vantrel-lab }"
check "a row's replay makes its run's line again" grep -qxF "$("$lab" "${words[@]}" --summary)" "$out"
check "and its series" same "$("$lab" "${words[@]}" --quiet --csv /dev/stdout | tail -n +2 | sort)" \
  "$(grep -F ",$replay," "$out.series.csv" | cut -d, -f11- | sort)"
check "started again, it adds nothing" "$sweep" "${flags[@]}" --lab "$lab" --out "$out"
check "to either file" same "$(lines "$out"):$(lines "$out.series.csv")" "7:$((1 + 6 * 6))"

# --until goes on to every run: its rows have stopped and stop_tick, its
# series ends there, and the replay says it, quoted for a shell.
out=$work/until.csv
check "a sweep with --until succeeds" "$sweep" --seeds 1-4 --ticks 20000 --until 'population >= 60' --until-every 1 \
  --every 1000 --lab "$lab" --out "$out"
check "its header has stopped and stop_tick" same "$(head -n 1 "$out")" "$("$lab" --summary-header --until extinct)"
check "each row is the lab's line with --until" same "$(rows "$out")" "$(for seed in 1 2 3 4; do
  "$lab" --summary --seed "$seed" --ticks 20000 --until 'population >= 60' --until-every 1; done | sort)"
check "each run's series ends where it stopped" same \
  "$(awk -F, 'NR > 1 { last[$1] = $11 } END { for (s in last) print s, last[s] }' "$out.series.csv" | sort)" \
  "$(awk -F, 'NR > 1 { print $1, $NF }' "$out" | sort)"
check "the replay quotes the condition" same "$(awk -F, '$1 == 1 { print $10; exit }' "$out.series.csv")" \
  "vantrel-lab --seed 1 --ticks 20000 --every 1000 --until 'population >= 60' --until-every 1"
check "the record keeps the options" same "$(tail -n 3 "$out.sweep")" \
  $'every=1000\nuntil=population >= 60\nuntil-every=1'
set +e
said=$("$sweep" --seeds 1-4 --ticks 20000 --until 'population >= 60' --every 1000 --lab "$lab" --out "$out" 2>&1)
status=$?
set -e
check "another --until-every is another sweep" same "$status:${said%%;*}" \
  "2:sweep: --out: $out holds another sweep (see $out.sweep)"

# Killed between a run's series and its row, or its series cut off: the
# series rows of runs without a row go at once, also when the run then fails,
# and the runs are made again, once.
out=$work/killed.csv
"$sweep" "${flags[@]}" --lab "$lab" --out "$out"
whole=$(rows "$out.series.csv")
last=$(tail -n 1 "$out" | cut -d, -f1-9)
head -n -1 "$out" >"$work/cut" && cat "$work/cut" >"$out"
printf '3,vga,20,50,10,100,0,20,2000,vantrel-lab --seed 3 --ticks 2000 --rate 100 --every 400,2000,4' >>"$out.series.csv"
failing_lab=$work/failing-lab
# Every run fails; the checks of the values go through.
cat >"$failing_lab" <<EOS
#!/usr/bin/env bash
[[ " \$* " != *" --summary "*" --csv "* ]] || exit 1
exec "$lab" "\$@"
EOS
chmod +x "$failing_lab"
set +e
"$sweep" "${flags[@]}" --lab "$failing_lab" --out "$out" 2>/dev/null
status=$?
set -e
check "a sweep killed between a series and its row, whose run then fails, exits 1" same "$status" 1
check "and keeps no series row of that run" same "$(grep -c "^$last," "$out.series.csv" || true)" 0
check "nor a cut-off one" same "$(tail -c 1 "$out.series.csv" | od -An -c | tr -d ' ')" '\n'
check "resumed with a lab that works, it completes" "$sweep" "${flags[@]}" --lab "$lab" --out "$out"
check "with every run's row once" same "$(lines "$out")" 7
check "and every run's series once" same "$(rows "$out.series.csv")" "$whole"

# Stopped while its runs are made, the sweep keeps whole runs only; resumed,
# both files have every run once.
slow_lab=$work/slow-lab
printf '#!/usr/bin/env bash\n[[ " $* " == *" --ticks 0 "* ]] || sleep 0.2\nexec "%s" "$@"\n' "$lab" >"$slow_lab"
chmod +x "$slow_lab"
out=$work/stopped.csv
"$sweep" "${flags[@]}" --jobs 2 --lab "$slow_lab" --out "$out" 2>/dev/null &
pid=$!
check "a sweep to stop gets under way" wait_for "((\$(lines '$out') >= 3))"
kill -TERM "$pid"
wait "$pid" || true
check "stopped, its series has whole runs only" same \
  "$(cut -d, -f1,6 "$out.series.csv" | tail -n +2 | sort -u)" "$(cut -d, -f1,6 "$out" | tail -n +2 | sort)"
check "started again, it completes" "$sweep" "${flags[@]}" --jobs 2 --lab "$slow_lab" --out "$out"
check "the series of every run, once" same "$(rows "$out.series.csv")" "$whole"

# Refusals: one line, status 2, no file made.
refused() {
  local want=$1 got status=0
  shift
  got=$("$sweep" --seeds 1 --ticks 10 --lab "$lab" --out "$work/refused.csv" "$@" 2>&1) || status=$?
  same "$status:$got" "2:$want" && [[ ! -e $work/refused.csv ]]
}
check "--every 0 is refused by the lab's own line" refused \
  'vantrel-lab: --every: "0" is not a whole number 1..1000000000000' --every 0
check "a bad condition is refused by the lab's own line" refused \
  'vantrel-lab: --until: "pop<5" is not a condition; give extinct, population<=N, population>=N, turn0>=P or generation>=N' \
  --until 'pop<5'
check "--until-every without --until is refused" refused "vantrel-lab: --until-every: only with --until" \
  --until-every 5
check "--tasks without --slurm is refused" refused "sweep: --tasks: only with --slurm" --tasks 2
rm "$work/series.csv.series.csv"
set +e
said=$("$sweep" "${flags[@]}" --lab "$lab" --out "$work/series.csv" 2>&1)
status=$?
set -e
check "a sweep whose series file went is refused" same "$status:$said" \
  "2:sweep: --out: $work/series.csv.series.csv, the series of the runs in $work/series.csv, is missing; choose another file"

echo "sweep series: $passed passed, $failed failed"
((failed == 0))
