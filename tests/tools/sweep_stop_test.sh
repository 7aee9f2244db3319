#!/usr/bin/env bash
# tools/sweep told to stop in every way a sweep is: TERM, Ctrl-C, HUP, TERM and
# then CONT (as timeout and systemd send them), timeout itself, its own
# process killed outright, and the terminal it runs in closing; each ends every
# lab of the sweep within seconds, keeps the rows of the runs that ended, and
# leaves a sweep that resumes with the runs that did not. Ctrl-Z and fg in a
# terminal stop and continue its labs.
set -euo pipefail
set -m  # each sweep started in the background gets a process group of its own, as from a shell

sweep=$VANTREL_SOURCE/tools/sweep
work=$TEST_ARTIFACTS/sweep-stop
source "$(dirname "$0")/lib.sh"
rm -rf "$work"
mkdir -p "$work"

# The real lab under a path of the test's own, so that its processes are told
# from those of other tests.
lab=$work/lab
ln -s "$VANTREL_BIN/vantrel-lab" "$lab"
forever=1000000000000
# Two short runs end at once; the two long ones then hold both jobs for ever.
flags=(--seeds 1-2 --ticks "100,$forever" --jobs 2 --lab "$lab")
short_rows=$(for seed in 1 2; do "$lab" --summary --seed "$seed" --ticks 100; done)
stopped="sweep: stopped before every run was done; run the same command again to resume"

lines() { if [[ -e $1 ]]; then wc -l <"$1"; else echo 0; fi; }
rows() { tail -n +2 "$1" | sort; }
# The labs of this test still running (one killed may stay a zombie where
# nothing reaps orphans), with their arguments.
labs() {
  local pid
  for pid in $(pgrep -f -- "^$lab --summary" || true); do
    [[ $(ps -o stat= -p "$pid" 2>/dev/null) != Z* ]] || continue
    tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null && echo
  done
}
running() { [[ $(labs | grep -c -- "--ticks $forever") == "$1" ]]; }
# What a sweep that never stopped leaves goes, so that it burns no more time.
end_labs() {
  local pid
  for pid in $(pgrep -f -- "^$lab --summary" || true); do kill -KILL "$pid" 2>/dev/null || true; done
}
trap end_labs EXIT
# The runs the job log counts as done: those a resumed sweep does not make again.
logged_done() { awk -F '\t' 'NR > 1 && $7 == 0 && $8 == 0 { print $9 }' "$1.joblog" | sort; }

# After a stop of the sweep $1 into $work/$2.csv (or $1.csv): no lab left
# within seconds, and a CSV with the rows of the two short runs, whole, whose
# log counts those two alone.
check_stopped() {
  local name=$1 out=$work/${2:-$1}.csv
  check "$name: no lab of the sweep is left within seconds" wait_for '[[ -z $(labs) ]]' 5
  check "$name: the CSV keeps the rows of the runs that ended" same "$(rows "$out")" "$(sort <<<"$short_rows")"
  check "$name: and ends in a whole row" same "$(tail -c 1 "$out" | od -An -c | tr -d ' ')" '\n'
  check "$name: its log counts them as done, and no other" same "$(logged_done "$out")" \
    "sweep_run --seed 1 --ticks 100
sweep_run --seed 2 --ticks 100"
  end_labs
}

# Starts the sweep $1 into $work/$csv.csv (or $1.csv) in the background,
# behind the command given (if any), and waits until its short runs are in and
# its long ones run.
start() {
  local name=$1 out=$work/${csv:-$1}.csv
  shift
  "$@" "$sweep" "${flags[@]}" --out "$out" 2>"$work/$name.err" &
  pid=$!
  check "$name: the short runs end and the long ones run" wait_for "((\$(lines '$out') == 3)) && running 2"
}
# Waits up to $2 seconds for the sweep to end; its status goes into $status.
ends_within() {
  local name=$1 limit=$2
  status=0
  if wait_for '! kill -0 "$pid" 2>/dev/null' "$limit"; then
    wait "$pid" || status=$?
  else
    echo "$name: the sweep is still running" >&2
    kill -KILL "$pid" 2>/dev/null || true
    status=running
  fi
}

# A signal to the sweep's process, or to its group as Ctrl-C sends it.
declare -A signals=([term]="-TERM \$pid" [int]="-INT -- -\$pid" [hup]="-HUP \$pid"
  [term-then-cont]="-TERM \$pid; kill -CONT \$pid" [hup-then-cont]="-HUP \$pid; kill -CONT \$pid")
for name in term int hup term-then-cont hup-then-cont; do
  start "$name"
  eval "kill ${signals[$name]}"
  ends_within "$name" 8
  check "$name: the sweep exits 1" same "$status" 1
  check "$name: and says how to go on" same "$(cat "$work/$name.err")" "$stopped"
  check_stopped "$name"
done

# timeout sends TERM, then CONT; were it not heard, the KILL 10 s later would
# end the sweep's own process alone.
start timeout timeout -k 10 3
ends_within timeout 8
check "timeout: ends the sweep when it is due (its own status 124)" same "$status" 124
check "timeout: the sweep says how to go on" same "$(cat "$work/timeout.err")" "$stopped"
check_stopped timeout

# The sweep's own process killed outright can pass nothing on; the sweep stops of itself.
start killed
kill -KILL "$pid"
ends_within killed 2
check "killed: the sweep's process is gone" same "$status" 137
check "killed: the sweep says how to go on" wait_for "[[ \$(cat '$work/killed.err') == '$stopped' ]]" 5
check_stopped killed

# Started again, a stopped sweep makes only the runs that did not end, and keeps the rows.
before=$(cat "$work/term-then-cont.csv")
csv=term-then-cont start resumed
check "resumed: only the long runs run again" same "$(labs | grep -o -- '--seed [0-9]* --ticks [0-9]*' | sort)" \
  "--seed 1 --ticks $forever
--seed 2 --ticks $forever"
kill -TERM "$pid"
kill -CONT "$pid"
ends_within resumed 8
check "resumed: stopped again, the sweep exits 1" same "$status" 1
check "resumed: its CSV is as it was" same "$(cat "$work/term-then-cont.csv")" "$before"
check_stopped resumed term-then-cont

# In a real terminal: Ctrl-Z stops the labs and fg continues them, Ctrl-C ends
# the sweep, and a terminal that closes under a sweep ends it too.
if command -v tmux >/dev/null; then
  socket=vantrel-sweep-stop-$$
  trap 'end_labs; tmux -L "$socket" kill-server 2>/dev/null || true' EXIT
  printf 'set -g status off\nset -g history-limit 2000\n' >"$work/tmux.conf"
  terminal() { tmux -L "$socket" -f "$work/tmux.conf" new-session -d -s "$1" -x 120 -y 30 "$2"; }
  keys() { tmux -L "$socket" send-keys -t "$@"; }
  screen() { tmux -L "$socket" capture-pane -p -J -t "$1" | sed 's/[[:space:]]*$//' | grep -v '^$' || true; }
  # Every lab of the sweep in the state given (T: stopped; R or S: going on).
  labs_in() {
    local states
    states=$(pgrep -f -- "^$lab --summary --seed [12] --ticks $forever" | xargs -r ps -o stat= -p | cut -c1 | sort -u)
    [[ -n $states && $states =~ ^[$1]+$ ]]
  }
  command=$(printf '%q ' cd "$work")"&& $(printf '%q ' "$sweep" "${flags[@]}" --out "$work/keys.csv")"

  terminal keys "bash --norc --noprofile -i"
  check "keys: the shell in the terminal starts" wait_for '[[ -n $(screen keys) ]]' 10
  keys keys "$command" Enter
  check "keys: the short runs end and the long ones run" wait_for "((\$(lines '$work/keys.csv') == 3)) && running 2"
  keys keys C-z
  check "keys: Ctrl-Z stops the labs" wait_for 'labs_in T' 5
  check "keys: and gives the shell back" wait_for '[[ $(screen keys) == *Stopped* ]]' 5
  keys keys "fg" Enter
  check "keys: fg continues them" wait_for 'labs_in RS' 5
  keys keys C-c
  check "keys: Ctrl-C ends the sweep" wait_for '[[ $(screen keys) == *"$stopped"* ]]' 8
  keys keys 'echo "status $?"' Enter
  check "keys: which exits 1" wait_for '[[ $(screen keys) == *"status 1"* ]]' 5
  check_stopped keys

  # The terminal closes: its shell and the sweep get HUP, then CONT.
  terminal closing "bash --norc --noprofile -c $(printf '%q' "${command/keys.csv/closing.csv}")"
  check "closing: the short runs end and the long ones run" wait_for \
    "((\$(lines '$work/closing.csv') == 3)) && running 2"
  tmux -L "$socket" kill-session -t closing
  check_stopped closing
else
  echo "no tmux: the sweep in a terminal is not tried" >&2
fi

echo "sweep stops: $passed passed, $failed failed"
((failed == 0))
