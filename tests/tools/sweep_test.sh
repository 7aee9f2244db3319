#!/usr/bin/env bash
# tools/sweep: a 2x2 sweep of tiny runs, a sweep started again after a failure
# or a stop, lists split at newlines, seeds with leading zeros, where it finds
# the lab, and the flags it refuses.
set -euo pipefail

sweep=$VANTREL_SOURCE/tools/sweep
lab=$VANTREL_BIN/vantrel-lab
work=$TEST_ARTIFACTS/sweep
rm -rf "$work"
mkdir -p "$work/out dir"

source "$(dirname "$0")/lib.sh"

# A lab that logs every run it is asked for (not the runs of no ticks the
# sweep checks its values with), and fails the run named in FAIL_ONCE the
# first time; its path has a space, as a user's might.
counting_lab="$work/counting lab"
cat >"$counting_lab" <<'EOF'
#!/usr/bin/env bash
if [[ " $* " == *" --summary "* && " $* " != *" --seed 0 --ticks 0 "* ]]; then
  printf '%s\n' "$*" >>"$RUNS_LOG"
  if [[ -n ${FAIL_ONCE:-} && " $* " == *" $FAIL_ONCE "* && ! -e $RUNS_LOG.failed ]]; then
    touch "$RUNS_LOG.failed"
    exit 1
  fi
fi
exec "$REAL_LAB" "$@"
EOF
chmod +x "$counting_lab"
export REAL_LAB=$lab RUNS_LOG=$work/runs.log

runs() { if [[ -e $RUNS_LOG ]]; then wc -l <"$RUNS_LOG"; else echo 0; fi; }
rows() { tail -n +2 "$1" | sort; }
# The four lines the 2x2 sweep must gather, straight from the lab.
expected=$(for seed in 1 2; do for rate in 50 100; do
  "$lab" --summary --seed "$seed" --ticks 300 --rate "$rate"
done; done | sort)
header=$("$lab" --summary-header)
two_by_two=(--seeds 1-2 --ticks 300 --rate 50,100 --lab "$counting_lab")

# Given a fresh output, the sweep runs each combination once and gathers them.
out="$work/out dir/two by two.csv"
check "a 2x2 sweep succeeds" "$sweep" "${two_by_two[@]}" --out "$out"
check "its CSV has a header and 4 rows" same "$(wc -l <"$out")" 5
check "the header is the lab's" same "$(head -n 1 "$out")" "$header"
check "the rows are the lab's own summary lines" same "$(rows "$out")" "$expected"
check "4 runs were made" same "$(runs)" 4

# Started again when it is done, it runs nothing and leaves the CSV alone.
before=$(cat "$out")
check "a finished sweep started again succeeds" "$sweep" "${two_by_two[@]}" --out "$out" --jobs 1
check "and runs none of its runs twice" same "$(runs)" 4
check "and leaves its CSV as it was" same "$(cat "$out")" "$before"

# A run that fails is retried, alone, when the sweep is started again.
rm -f "$RUNS_LOG"
out=$work/failing.csv
set +e
message=$(FAIL_ONCE="--seed 2 --ticks 300 --rate 100" "$sweep" "${two_by_two[@]}" --out "$out" 2>&1 >/dev/null)
status=$?
set -e
check "a sweep with a failed run exits 1" same "$status" 1
check "and says how to retry" same "$message" "sweep: 1 run(s) failed or were stopped; run the same command again to retry them"
check "and keeps the other 3 rows" same "$(wc -l <"$out")" 4
check "the resumed sweep succeeds" "$sweep" "${two_by_two[@]}" --out "$out"
check "and makes exactly the failed run" same "$(tail -n +5 "$RUNS_LOG")" "--summary --seed 2 --ticks 300 --rate 100"
check "and completes the CSV" same "$(rows "$out")" "$expected"

# Stopped just after a line was written and before parallel logged its run,
# the run is made again when resumed, and its line is kept once.
joblog=$out.joblog
head -n -1 "$joblog" >"$work/joblog" && cat "$work/joblog" >"$joblog"
check "a sweep stopped before logging a run resumes" "$sweep" "${two_by_two[@]}" --out "$out"
check "and makes that run once more" same "$(runs)" 6
check "and keeps its line once" same "$(rows "$out")" "$expected"

# Lists of every world flag, the restarting runs among them, over parallel's
# --sshlogin machinery (":" is this machine), with the lab found through VANTREL_LAB.
out=$work/worlds.csv
check "a sweep of every world flag succeeds" env VANTREL_LAB="$lab" "$sweep" --seeds 7 --ticks 0,5 --adapter cga,ega \
  --bugs 3 --standard 40 --multiplier 4 --rate 30 --new restart,9 --sshlogin : --out "$out"
check "it has a row for every combination" same "$(wc -l <"$out")" 9
check "restarting runs have restart 1 and no new" same "$(cut -d, -f7,8 "$out" | tail -n +2 | sort | uniq -c | tr -s ' ')" \
  "$(printf ' 4 0,9\n 4 1,')"
check "each row is the lab's line for its flags" same \
  "$(grep '^7,ega,3,40,4,30,1,,5,' "$out")" "$("$lab" --summary --seed 7 --ticks 5 --adapter ega --bugs 3 \
  --standard 40 --multiplier 4 --rate 30 --restart)"

# Values are given to the runs as the lab reads them, and a sweep written
# with other spellings of the same values is the same sweep.
out="$work/out dir/-odd \$name 'and' \"quotes\".csv"
check "a sweep into a CSV with an odd name succeeds" "$sweep" --seeds 3 --ticks 007 --rate 050 --lab "$lab" --out "$out"
check "and runs with the values as the lab reads them" same "$(tail -n 1 "$out")" \
  "$("$lab" --summary --seed 3 --ticks 7 --rate 50)"
check "the same sweep spelt otherwise is resumed" "$sweep" --seeds 3 --ticks 7 --rate 50 --lab "$lab" --out "$out"
check "and adds nothing" same "$(wc -l <"$out")" 2

# The lab next to the script is found without being named.
mkdir -p "$work/installed"
cp "$sweep" "$work/installed/sweep"
ln -sf "$lab" "$work/installed/vantrel-lab"
check "the lab next to the script is used" env -u VANTREL_LAB "$work/installed/sweep" --seeds 1 --ticks 1 \
  --out "$work/installed.csv"
check "and gives the row" same "$(wc -l <"$work/installed.csv")" 2

# A list read whole from a file, one value a line (as --seeds "$(cat seeds)"
# gives it), is the same sweep as the list with commas; so is a list of seeds
# with leading zeros.
rm -f "$RUNS_LOG"
out=$work/lines.csv
check "a sweep of lists with newlines succeeds" "$sweep" --seeds $'1\n2' --ticks 300 --rate $'50\n100' \
  --lab "$counting_lab" --out "$out"
check "and makes every run of every line" same "$(rows "$out")" "$expected"
check "the same sweep with commas is resumed" "$sweep" --seeds 1,2 --ticks 300 --rate 50,100 --lab "$counting_lab" \
  --out "$out"
check "and makes no run again" same "$(runs)" 4
out=$work/zeros.csv
check "seeds with leading zeros are taken" "$sweep" --seeds 00000000001-0000000000002 --ticks 300 --rate 50,100 \
  --lab "$lab" --out "$out"
check "as the seeds they stand for" same "$(rows "$out")" "$expected"
check "and are the same sweep as without them" "$sweep" --seeds 1-2 --ticks 300 --rate 50,100 --lab "$lab" --out "$out"
check "which adds nothing" same "$(wc -l <"$out")" 5

# Where the lab is found, in order: --lab, VANTREL_LAB, beside the script (the
# installed layout), build/ beside tools/ (a checkout after ./run), PATH. Each
# candidate is a lab that notes its name in the runs log.
finder=$work/finder
mkdir -p "$finder/games" "$finder/checkout/tools" "$finder/checkout/build" "$finder/path" "$finder/bare/tools"
named_lab() {
  printf '#!/usr/bin/env bash\n[[ " $* " != *" --summary --seed 5 "* ]] || echo %q >>"$RUNS_LOG"\nexec "$REAL_LAB" "$@"\n' \
    "$2" >"$1"
  chmod +x "$1"
}
cp "$sweep" "$finder/games/vantrel-sweep"
cp "$sweep" "$finder/checkout/tools/sweep"
cp "$sweep" "$finder/bare/tools/sweep"
named_lab "$finder/games/vantrel-lab" beside
named_lab "$finder/checkout/build/vantrel-lab" build
named_lab "$finder/checkout/tools/vantrel-lab" beside
named_lab "$finder/path/vantrel-lab" path
named_lab "$finder/given" given
named_lab "$finder/set" set
used_lab() {
  local script=$1
  shift
  rm -f "$RUNS_LOG" "$finder/found.csv"*
  env -u VANTREL_LAB PATH="$finder/path:$PATH" "$@" "$script" --seeds 5 --ticks 1 --out "$finder/found.csv" \
    ${LAB_FLAG:+--lab "$LAB_FLAG"} && cat "$RUNS_LOG"
}
check "--lab comes first" same "$(LAB_FLAG="$finder/given" used_lab "$finder/games/vantrel-sweep" \
  VANTREL_LAB="$finder/set")" given
check "then VANTREL_LAB" same "$(used_lab "$finder/checkout/tools/sweep" VANTREL_LAB="$finder/set")" set
check "then the lab beside the script" same "$(used_lab "$finder/checkout/tools/sweep")" beside
check "the installed one beside an installed script" same "$(used_lab "$finder/games/vantrel-sweep")" beside
rm "$finder/checkout/tools/vantrel-lab"
check "then the one ./run built in build/" same "$(used_lab "$finder/checkout/tools/sweep")" build
check "then the one on PATH" same "$(used_lab "$finder/bare/tools/sweep")" path
set +e
said=$(env -u VANTREL_LAB PATH=/usr/bin:/bin "$finder/bare/tools/sweep" --seeds 5 --out "$finder/none.csv" 2>&1)
status=$?
set -e
check "with none of them the sweep is refused" same "$status:$said" \
  "2:sweep: cannot find vantrel-lab: run ./run first to build it, or give --lab PATH or set VANTREL_LAB"

# Refusals: exit 2, one line naming the flag, no run made.
rm -f "$RUNS_LOG"
refused() {
  local want=$1
  shift
  local got status
  set +e
  got=$("$sweep" --lab "$counting_lab" "$@" 2>&1)
  status=$?
  set -e
  [[ $status == 2 && $got == "$want"* && $got != *$'\n'* ]] ||
    { printf 'flags: %s\nstatus %s: %s\nwant: %s...\n' "$*" "$status" "$got" "$want" >&2; return 1; }
}
cases=(
  "sweep: --seeds: is required|--out|$work/x.csv"
  "sweep: --out: is required|--seeds|1"
  "sweep: --seeds: \"5-1\" runs backwards|--seeds|5-1|--out|$work/x.csv"
  "sweep: --seeds: \"1,,2\" has an empty item|--seeds|1,,2|--out|$work/x.csv"
  "sweep: --seeds: \"a\" is not a seed or a range A-B|--seeds|a|--out|$work/x.csv"
  "sweep: --seeds: seed 2 is listed twice|--seeds|1-3,2|--out|$work/x.csv"
  "sweep: --seeds: more than 1000000 seeds|--seeds|1-4294967295|--out|$work/x.csv"
  "sweep: --rate: 50 is listed twice|--seeds|1|--rate|50,50|--out|$work/x.csv"
  "sweep: --rate: \"50,\" has an empty value|--seeds|1|--rate|50,|--out|$work/x.csv"
  "vantrel-lab: --rate: \"0\" is not a whole number 1..100|--seeds|1|--rate|50,0|--out|$work/x.csv"
  "vantrel-lab: --adapter: unknown adapter \"vgaa\"|--seeds|1|--adapter|vgaa|--out|$work/x.csv"
  "sweep: --adapter: a run with none fails: cannot start graphics mode|--seeds|1|--adapter|vga,none|--out|$work/x.csv"
  "sweep: --rate: 100 and 0100 are the same value|--seeds|1|--rate|100,0100|--out|$work/x.csv"
  "sweep: --ticks: 5 and 005 are the same value|--seeds|1|--ticks|5,005|--out|$work/x.csv"
  "sweep: --new: restart is listed twice|--seeds|1|--new|restart,restart|--out|$work/x.csv"
  "sweep: --seeds: seed 7 is listed twice|--seeds|1-5,7,6-9|--out|$work/x.csv"
  "sweep: --restart and --new: give one or the other|--seeds|1|--restart|--new|5|--out|$work/x.csv"
  "sweep: --jobs: \"0\" is not a whole number 1 or more|--seeds|1|--jobs|0|--out|$work/x.csv"
  "sweep: --colour: unknown flag|--seeds|1|--colour|red|--out|$work/x.csv"
  "sweep: --rate: needs a value|--seeds|1|--out|$work/x.csv|--rate"
  "sweep: --out: the directory of $work/nowhere/x.csv does not exist|--seeds|1|--out|$work/nowhere/x.csv"
  "sweep: --out: $work/installed.csv.joblog is not a sweep's output|--seeds|1|--out|$work/installed.csv.joblog"
  "sweep: --out: $work/installed.csv holds another sweep|--seeds|1-2|--ticks|1|--out|$work/installed.csv"
  "sweep: --seeds: \$'1\\n\\n2' has an empty item|--seeds|1\\n\\n2|--out|$work/x.csv"
  "sweep: --seeds: \$'7\\r' is not a seed or a range A-B|--seeds|7\\r|--out|$work/x.csv"
  "sweep: --seeds: \"099999999999\" goes past 4294967295|--seeds|099999999999|--out|$work/x.csv"
  "sweep: --seeds: \"4294967296\" goes past 4294967295|--seeds|4294967296|--out|$work/x.csv"
  "sweep: --multiplier: \$'5\\n' has an empty value|--seeds|1|--multiplier|5\\n|--out|$work/x.csv"
  "sweep: --multiplier: 5 is listed twice|--seeds|1|--multiplier|5\\n5|--out|$work/x.csv"
  "sweep: --jobs: \$'2\\n3' is not a whole number 1 or more|--seeds|1|--jobs|2\\n3|--out|$work/x.csv"
  "sweep: --sshlogin: \$':\\nhost' holds a newline; give one login a flag|--seeds|1|--sshlogin|:\\nhost|--out|$work/x.csv"
  "sweep: --out: $work/fifo.csv is not a regular file|--seeds|1|--out|$work/fifo.csv"
  "sweep: --out: $work/log-fifo.csv.joblog is not a regular file|--seeds|1|--out|$work/log-fifo.csv"
)
# A FIFO would keep the sweep waiting for ever on its lock or its job log.
mkfifo "$work/fifo.csv" "$work/log-fifo.csv.joblog"
# The flags are written with \n and \r for the newlines and returns they hold.
for c in "${cases[@]}"; do
  IFS='|' read -r -a words <<<"$c"
  for ((i = 1; i < ${#words[@]}; i++)); do printf -v "words[i]" '%b' "${words[i]}"; done
  check "refused: $(printf '%q ' "${words[@]:1}")" refused "${words[0]}" "${words[@]:1}"
done
set +e
said=$(VANTREL_LAB=$work/nothing "$sweep" --seeds 1 --out "$work/x.csv" 2>&1)
status=$?
set -e
check "a VANTREL_LAB that is no program is refused, by name" same "$status:$said" \
  "2:sweep: VANTREL_LAB: $work/nothing is not an executable file"
check "no run was made for a refused sweep" same "$(runs)" 0
check "a refused sweep leaves no output" test ! -e "$work/x.csv"
check "--help shows the usage" bash -c '"$1" --help | head -n 1 | grep -q "^usage: sweep --seeds LIST --out FILE"' _ "$sweep"

echo "sweep: $passed passed, $failed failed"
((failed == 0))
