#!/usr/bin/env bash
# tools/sweep --slurm, for real: a Slurm of the test's own from Debian's
# packages (munged with a key made for the test, slurmctld and slurmd on ports
# of their own, one node on this machine) takes a sweep as a job array. Its
# rows and series equal a local sweep's; an array cancelled mid-way is a
# stopped sweep, and so is a sweep stopped while it waits, and the same command
# then makes every run once; --no-wait returns, and the same command gathers.
set -euo pipefail

sweep=$VANTREL_SOURCE/tools/sweep
lab=$VANTREL_BIN/vantrel-lab
work=$TEST_ARTIFACTS/sweep-slurm
source "$(dirname "$0")/lib.sh"

# Where this machine cannot run a Slurm node the test says why and is skipped;
# CI always can, so there that is a failure.
skip() {
  if [[ ${CI:-} == true ]]; then echo "FAIL: $* (CI must run this test)" >&2; exit 1; fi
  echo "skipped: $*" >&2
  exit 77
}
for daemon in /usr/sbin/munged /usr/sbin/slurmctld /usr/sbin/slurmd; do
  [[ -x $daemon ]] || skip "no $daemon (Debian's packages munge and slurm-wlm; scripts/deps test installs them)"
done
for tool in munge sbatch squeue scancel; do
  command -v "$tool" >/dev/null || skip "no $tool (Debian's packages munge and slurm-client)"
done
((EUID == 0)) || skip "slurmd runs each job as its user, which takes root"

# The daemons, their keys, state and logs in a folder of the test's own; each
# started in the foreground in the background, so that its PID is known, and
# stopped by it at the end, after every job of its own has gone.
rm -rf "$work"
mkdir -p "$work/munge" "$work/state" "$work/spool" "$work/log"
chmod 0700 "$work/munge"
export SLURM_CONF=$work/slurm.conf
daemons=()
finish() {
  if [[ ${#daemons[@]} -gt 0 ]]; then
    scancel --user="$(id -un)" 2>/dev/null || true
    wait_for '[[ -z $(squeue -h 2>/dev/null) ]]' 15 2>/dev/null || true
  fi
  local pid
  for pid in "${daemons[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${daemons[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap finish EXIT
if command -v mungekey >/dev/null; then
  mungekey --create --keyfile="$work/munge/key"
else
  dd if=/dev/urandom of="$work/munge/key" bs=1024 count=1 2>/dev/null
fi
chmod 0400 "$work/munge/key"
socket=$work/munge/socket
/usr/sbin/munged --foreground --force --socket="$socket" --key-file="$work/munge/key" \
  --pid-file="$work/munge/pid" --seed-file="$work/munge/seed" --log-file="$work/log/munged.log" \
  2>"$work/log/munged.out" &
daemons+=($!)
wait_for "munge --socket='$socket' --no-input >/dev/null 2>&1" 10 || skip "munged does not start here: $(tail -n 1 "$work/log/munged.log")"

# The node as slurmd finds the machine, so that it is not drained for a
# mismatch; ports are tried until a pair is free.
node=$(slurmd -C | head -n 1 | sed 's/^NodeName=[^ ]*/NodeName=vantreltest NodeAddr=127.0.0.1/; s/ UpTime=.*//')
started=''
for try in 1 2 3 4 5 6; do
  port=$((20000 + RANDOM % 40000))
  cat >"$SLURM_CONF" <<EOF
ClusterName=vantreltest
SlurmctldHost=localhost(127.0.0.1)
SlurmctldPort=$port
SlurmdPort=$((port + 1))
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
AuthInfo=socket=$socket
CredType=cred/munge
StateSaveLocation=$work/state
SlurmdSpoolDir=$work/spool
SlurmctldPidFile=$work/slurmctld.pid
SlurmdPidFile=$work/slurmd.pid
SlurmctldLogFile=$work/log/slurmctld.log
SlurmdLogFile=$work/log/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
SwitchType=switch/none
MpiDefault=none
SchedulerType=sched/builtin
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
ReturnToService=2
KillWait=2
MinJobAge=300
$node State=UNKNOWN
PartitionName=test Nodes=vantreltest Default=YES MaxTime=INFINITE State=UP
EOF
  rm -rf "$work/state"/* "$work/spool"/*
  /usr/sbin/slurmctld -D -i -f "$SLURM_CONF" >"$work/log/slurmctld.out" 2>&1 &
  ctld=$!
  /usr/sbin/slurmd -D -N vantreltest -f "$SLURM_CONF" >"$work/log/slurmd.out" 2>&1 &
  slurmd=$!
  if wait_for "[[ \$(sinfo -h -N -o %t 2>/dev/null) == idle ]] || ! kill -0 $ctld 2>/dev/null || ! kill -0 $slurmd 2>/dev/null" 20 &&
    kill -0 "$ctld" 2>/dev/null && kill -0 "$slurmd" 2>/dev/null; then
    daemons+=("$ctld" "$slurmd")
    started=yes
    break
  fi
  kill "$ctld" "$slurmd" 2>/dev/null || true
  wait "$ctld" "$slurmd" 2>/dev/null || true
done
[[ -n $started ]] || skip "Slurm does not start here: $(tail -n 1 "$work/log/slurmctld.out" "$work/log/slurmd.out")"
echo "a Slurm node of the test's own is up: $(sinfo -h -N -o '%N %t %c CPUs')"

rows() { tail -n +2 "$1" | sort; }
done_in_log() { awk -F '\t' 'NR > 1 && $7 == 0 && $8 == 0 { print $1 }' "$1.joblog" | sort -n | uniq -d | wc -l; }

# The same sweep on this machine and through Slurm: equal rows, equal series.
flags=(--seeds 1-6 --ticks 3000 --rate 50,100 --every 500 --until 'population>=70' --lab "$lab")
"$sweep" "${flags[@]}" --out "$work/here.csv"
status=0
"$sweep" "${flags[@]}" --out "$work/slurm.csv" --slurm --time=10 2>"$work/slurm.err" || status=$?
check "a sweep through Slurm succeeds" same "$status" 0
check "and says which job it submitted" grep -qE '^sweep: submitted Slurm job [0-9]+: 12 runs in 12 tasks$' \
  "$work/slurm.err"
check "its rows equal a local sweep's" same "$(rows "$work/slurm.csv")" "$(rows "$work/here.csv")"
check "so do its series" same "$(rows "$work/slurm.csv.series.csv")" "$(rows "$work/here.csv.series.csv")"
check "its job log counts each run once, as done" same \
  "$(tail -n +2 "$work/slurm.csv.joblog" | cut -f1 | sort -n | tr '\n' ' ')" "$(seq 1 12 | tr '\n' ' ')"
check "and it leaves no Slurm folder behind" test ! -e "$work/slurm.csv.slurm"
check "started again, it has nothing to submit" "$sweep" "${flags[@]}" --out "$work/slurm.csv" --slurm
check "and its CSV is as it was" same "$(rows "$work/slurm.csv")" "$(rows "$work/here.csv")"

# Runs that take a while, in two tasks of five, so that the array can be
# stopped mid-way; the lab notes each run it makes.
slow_lab=$work/slow-lab
cat >"$slow_lab" <<'EOS'
#!/usr/bin/env bash
if [[ " $* " != *" --ticks 0 "* && " $* " == *" --summary "* && " $* " != *" --summary-header "* ]]; then
  echo "$*" >>"${0%/*}/made.log"
  sleep 0.3
fi
exec "$REAL_LAB" "$@"
EOS
chmod +x "$slow_lab"
export REAL_LAB=$lab
slow=(--seeds 1-10 --ticks 500 --tasks 2 --lab "$slow_lab")
want=$(for seed in $(seq 1 10); do "$lab" --summary --seed "$seed" --ticks 500; done | sort)
job_of() { sed -n 's/^sweep: submitted Slurm job \([0-9]*\):.*/\1/p' "$1"; }
lines() { if [[ -e $1 ]]; then wc -l <"$1"; else echo 0; fi; }
# The runs made twice: only those a stop cut short, whose rows were not in the CSV ($1) then.
cut_short_only() {
  local seed
  for seed in $(sort "$work/made.log" | uniq -d | sed 's/.*--seed \([0-9]*\) .*/\1/'); do
    ! grep -q "^$seed," <<<"$1" || { echo "seed $seed was made again though its row was in" >&2; return 1; }
  done
}

# scancel mid-way: the waiting sweep ends as a stopped one, and the same command finishes it.
: >"$work/made.log"
out=$work/cancelled.csv
"$sweep" "${slow[@]}" --out "$out" --slurm 2>"$work/cancelled.err" &
pid=$!
check "cancelled: the array makes some runs" wait_for "((\$(lines '$out') >= 3))" 30
scancel "$(job_of "$work/cancelled.err")"
status=0
wait "$pid" || status=$?
check "cancelled: the sweep exits 1" same "$status" 1
check "cancelled: and says how to go on" same "$(tail -n 1 "$work/cancelled.err")" \
  "sweep: stopped before every run was done; run the same command again to resume"
check "cancelled: its rows are whole and right" bash -c '[[ -z $(comm -23 <(tail -n +2 "$1" | sort) <(echo "$2")) ]]' _ \
  "$out" "$want"
check "cancelled: but not all there" test "$(lines "$out")" -lt 11
before=$(cat "$out")
check "cancelled: resumed, the sweep succeeds" "$sweep" "${slow[@]}" --out "$out" --slurm 2>/dev/null
check "cancelled: and has every run once" same "$(rows "$out")" "$want"
check "cancelled: only runs cut short were made again" cut_short_only "$before"

# A TERM to the waiting sweep cancels its array; the same command finishes it.
: >"$work/made.log"
out=$work/stopped.csv
"$sweep" "${slow[@]}" --out "$out" --slurm 2>"$work/stopped.err" &
pid=$!
check "stopped: the array makes some runs" wait_for "((\$(lines '$out') >= 3))" 30
job=$(job_of "$work/stopped.err")
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
check "stopped: the sweep exits 1" same "$status:$(tail -n 1 "$work/stopped.err")" \
  "1:sweep: stopped before every run was done; run the same command again to resume"
check "stopped: its array is gone within seconds" wait_for "[[ -z \$(squeue -h -j $job 2>/dev/null) ]]" 10
before=$(cat "$out")
check "stopped: resumed, the sweep succeeds" "$sweep" "${slow[@]}" --out "$out" --slurm 2>/dev/null
check "stopped: and has every run once" same "$(rows "$out")" "$want"
check "stopped: only runs cut short were made again" cut_short_only "$before"

# --no-wait: the command returns at once, a local sweep into the same CSV is
# refused meanwhile, and the same command gathers the rows once they are made.
: >"$work/made.log"
out=$work/later.csv
set +e
said=$("$sweep" "${slow[@]}" --no-wait --out "$out" --slurm 2>&1)
status=$?
set -e
check "no-wait: submitting returns 1" same "$status" 1
check "no-wait: with one line saying what to do" bash -c \
  '[[ $1 =~ ^sweep:\ submitted\ Slurm\ job\ [0-9]+:\ 10\ runs\ in\ 2\ tasks\;\ run\ the\ same\ command\ again\ to\ gather\ their\ rows$ ]]' \
  _ "$said"
set +e
said=$("$sweep" --seeds 1-10 --ticks 500 --lab "$slow_lab" --out "$out" 2>&1)
status=$?
set -e
check "no-wait: a local sweep meanwhile is refused" same "$status:$said" \
  "2:sweep: --out: the runs of $out were given to Slurm ($out.slurm); run the same command with --slurm to gather them"
status=1
: >"$work/later.err"
for _ in $(seq 60); do
  status=0
  "$sweep" "${slow[@]}" --out "$out" --slurm --no-wait 2>>"$work/later.err" || status=$?
  ((status == 0)) && break
  sleep 0.5
done
check "no-wait: the same command comes to gather every run" same "$status" 0
check "no-wait: while the array ran it said how far it was" grep -qE \
  '^sweep: Slurm job [0-9]+ is making the runs \([0-9]+ of 10 done\); run the same command again to gather the rest$' \
  "$work/later.err"
check "no-wait: and has every run once" same "$(rows "$out")" "$want"
check "no-wait: no run was made twice" same "$(sort "$work/made.log" | uniq -d)" ""

# Refusals before anything is submitted.
refused() {
  local want=$1 got status=0
  shift
  got=$("$sweep" --seeds 1 --ticks 10 --lab "$lab" --out "$work/refused.csv" "$@" 2>&1) || status=$?
  same "$status:$got" "2:$want" && [[ ! -e $work/refused.csv ]]
}
check "--sshlogin with --slurm is refused" refused "sweep: --sshlogin and --slurm: give one or the other" \
  --sshlogin : --slurm
check "an --array of one's own is refused" refused "sweep: --slurm: --array=1-3: the sweep makes the job array itself" \
  --slurm --array=1-3
check "--no-wait without --slurm is refused" refused "sweep: --no-wait: only with --slurm" --no-wait
without_slurm() { PATH=/no-such-folder refused "$@"; }
check "no sbatch on PATH is refused" without_slurm \
  "sweep: --slurm: needs Slurm's sbatch, squeue, scancel (Debian's package slurm-client); there is no sbatch on PATH" \
  --slurm

echo "sweep through Slurm: $passed passed, $failed failed"
((failed == 0))
