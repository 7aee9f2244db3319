#!/usr/bin/env bash
# tools/sweep's progress: in a real terminal (tmux) one line, refreshed in
# place, tells the runs done and failed and the time left, and messages of the
# runs go above it whole; a sweep whose stderr is no terminal says nothing more.
set -euo pipefail

sweep=$VANTREL_SOURCE/tools/sweep
lab=$VANTREL_BIN/vantrel-lab
work=$TEST_ARTIFACTS/sweep-progress
rm -rf "$work"
mkdir -p "$work"

source "$(dirname "$0")/lib.sh"
command -v tmux >/dev/null || { echo "skipped: no tmux for a terminal" >&2; exit 77; }

# A lab that takes a while over each run and fails the run of seed 3 the first time.
slow_lab=$work/slow-lab
cat >"$slow_lab" <<'EOS'
#!/usr/bin/env bash
if [[ " $* " == *" --summary --seed "* && " $* " != *" --seed 0 --ticks 0 "* ]]; then
  sleep 0.4
  if [[ " $* " == *" --seed 3 "* && ! -e $FAILED_ONCE ]]; then
    touch "$FAILED_ONCE"
    echo "vantrel-lab: seed 3 fails as asked" >&2
    exit 1
  fi
fi
exec "$REAL_LAB" "$@"
EOS
chmod +x "$slow_lab"
export REAL_LAB=$lab

socket=vantrel-sweep-progress-$$
cat >"$work/tmux.conf" <<'EOF'
set -g remain-on-exit on
set -g status off
set -g history-limit 2000
EOF
trap 'tmux -L "$socket" kill-server 2>/dev/null || true' EXIT

# Runs the sweep in a terminal of its own, 100 columns wide, named $1; its exit
# status lands in $work/$1.exit.
in_terminal() {
  local name=$1 line
  shift
  line="cd $(printf '%q' "$work") && FAILED_ONCE=$(printf '%q' "$work/terminal.failed") $(printf '%q ' "$sweep" "$@")"
  line+="; echo \$? >$(printf '%q' "$work/$name.exit.tmp")"
  line+=" && mv $(printf '%q ' "$work/$name.exit.tmp" "$work/$name.exit"); exec sleep 300"
  tmux -L "$socket" -f "$work/tmux.conf" new-session -d -s "$name" -x 100 -y 30 "bash --norc --noprofile -c $(printf '%q' "$line")"
}
screen() { tmux -L "$socket" capture-pane -p -J -S - -t "$1" | sed 's/[[:space:]]*$//' | grep -v '^$' || true; }
ended() { [[ -e $work/$1.exit ]]; }

flags=(--seeds 1-12 --jobs 2 --lab "$slow_lab" --out progress.csv)
in_terminal first "${flags[@]}"
# While it runs, the line says how long is left, and its counts go up in place.
seen=()
check "a progress line with the time left appears" wait_for \
  '[[ $(screen first) =~ sweep:\ ([0-9]+)\ of\ 12\ runs\ done,\ [01]\ failed,\ about\ [0-9]+\ s\ left ]] &&
   seen+=("${BASH_REMATCH[1]}") && ((${#seen[@]} >= 1))'
check "and shows more runs done as they end" wait_for \
  '[[ $(screen first) =~ sweep:\ ([0-9]+)\ of\ 12\ runs\ done ]] && ((BASH_REMATCH[1] > seen[0]))'
check "the sweep in the terminal ends" wait_for 'ended first' 60
check "with status 1 for its failed run" same "$(cat "$work/first.exit")" 1
check "leaving the run's message, the last count and the sweep's own line" same "$(screen first)" \
  "vantrel-lab: seed 3 fails as asked
sweep: 11 of 12 runs done, 1 failed
sweep: 1 run(s) failed or were stopped; run the same command again to retry them"

# Started again, it counts the runs done before and makes the one that failed.
in_terminal again "${flags[@]}"
check "the sweep started again ends" wait_for 'ended again' 60
check "with status 0" same "$(cat "$work/again.exit")" 0
check "its line counts every run done" same "$(screen again)" "sweep: 12 of 12 runs done, 0 failed"

# With stderr no terminal there is no progress: only the run's message and the sweep's line.
set +e
FAILED_ONCE=$work/quiet.failed "$sweep" --seeds 1-12 --jobs 2 --lab "$slow_lab" --out "$work/quiet.csv" 2>"$work/quiet.err"
status=$?
set -e
check "a sweep with stderr in a file fails its run too" same "$status" 1
check "and says nothing but the run's message and its own line" same "$(cat -A "$work/quiet.err")" \
  "vantrel-lab: seed 3 fails as asked\$
sweep: 1 run(s) failed or were stopped; run the same command again to retry them\$"

echo "sweep progress: $passed passed, $failed failed"
((failed == 0))
