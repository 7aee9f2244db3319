#!/usr/bin/env bash
# vantrel-lab's progress line in a real terminal (tmux): a long run shows it on
# one row, rewritten in place as the ticks go, and wipes it when the run ends,
# by itself or by Ctrl-C, so that what follows (the dump, or the closing line
# of a run asked for no output) starts clean; a standard error that is no
# terminal, and --quiet, get none of it.
set -euo pipefail

lab=$VANTREL_BIN/vantrel-lab
work=$TEST_ARTIFACTS/progress
rm -rf "$work"
mkdir -p "$work"
command -v tmux >/dev/null || { echo "FAIL: needs tmux (scripts/deps test installs it)" >&2; exit 1; }
socket=vantrel-progress-$$
trap 'tmux -L "$socket" kill-server 2>/dev/null || true' EXIT

fail() {
  echo "FAIL: $*" >&2
  local run
  for run in $(tmux -L "$socket" list-sessions -F '#S' 2>/dev/null); do
    echo "--- terminal $run:" >&2
    screen "$run" | grep -v '^$' >&2 || true
  done
  exit 1
}

# A small world with hardly any food: thousands of ticks a millisecond, so
# that the clock is looked at seldom and the line still comes in time.
world=(--seed 22 --adapter vga --bugs 2 --standard 1 --multiplier 1 --rate 1 --new 2)

# Runs a shell line in a terminal of its own named RUN; its status lands in RUN.exit.
start() {
  local run=$1 line=$2
  tmux -L "$socket" -f /dev/null new-session -d -s "$run" -x 100 -y 30 \
    "cd '$work' && $line; echo \$? >$run.exit.tmp && mv $run.exit.tmp $run.exit; exec sleep 600"
  tmux -L "$socket" set-option -t "$run" status off >/dev/null
}
screen() { tmux -L "$socket" capture-pane -p -t "$1" | sed 's/[[:space:]]*$//'; }
# The progress lines the terminal shows now, with their row numbers ("3:tick ...").
progress_lines() {
  screen "$1" | grep -n -E '^tick [0-9,]+ of [0-9,]+ \([0-9]+%\)(, [0-9,]+ ticks/s, [0-9]+:[0-9]{2}:[0-9]{2} left)?$' || true
}
ended() { [ -e "$work/$1.exit" ]; }
wait_exit() { # RUN STATUS
  local deadline=$((SECONDS + 60))
  until ended "$1"; do
    [ $SECONDS -lt $deadline ] || fail "$1: still running after 60 s"
    sleep 0.05
  done
  [ "$(cat "$work/$1.exit")" = "$2" ] || fail "$1: exit status $(cat "$work/$1.exit"), expected $2"
}
blank() { [ -z "$(screen "$1" | tr -d '[:space:]')" ]; }
# A run asked for no output leaves its closing line on the terminal, and nothing else.
closing_line_alone() {
  local shown
  shown=$(tmux -L "$socket" capture-pane -p -J -t "$1" | grep -v '^[[:space:]]*$' || true)
  [ "$(wc -l <<<"$shown")" -eq 1 ] &&
    grep -qE '^[0-9,]+ ticks in [0-9.]+ s( \([0-9,]+ ticks/s\))?: tick [0-9,]+, population [0-9]+' <<<"$shown"
}

# ---- A run without end: the line comes, on one row, and moves on in place; Ctrl-C wipes it.
start endless "'$lab' ${world[*]} --ticks 1000000000000"
deadline=$((SECONDS + 20))
first=""
until [ -n "$first" ]; do
  first=$(progress_lines endless)
  [ $SECONDS -lt $deadline ] || fail "endless: no progress line within 20 s"
  ended endless && fail "endless: ended ($(cat "$work/endless.exit")) before it showed a line"
  sleep 0.05
done
[ "$(wc -l <<<"$first")" -eq 1 ] || fail "endless: more than one progress line: $first"
grep -q -E '^1:tick [0-9,]+ of 1,000,000,000,000 \(0%\)' <<<"$first" || fail "endless: the line is not on the first row: $first"
deadline=$((SECONDS + 20))
second=$first
while [ "$second" = "$first" ]; do
  sleep 0.1
  second=$(progress_lines endless)
  [ $SECONDS -lt $deadline ] || fail "endless: the line stood still for 20 s: $first"
done
[ "$(wc -l <<<"$second")" -eq 1 ] && [ "${second%%:*}" = 1 ] ||
  fail "endless: the line was not rewritten in place: $(screen endless)"
ticks() { sed -E 's/^[0-9]+:tick ([0-9,]+) of.*/\1/; s/,//g' <<<"$1"; }
[ "$(ticks "$second")" -gt "$(ticks "$first")" ] || fail "endless: the ticks went from $first to $second"
# The speed it shows sizes the other runs: about two seconds each.
rate=$(sed -n -E 's/.*, ([0-9,]+) ticks\/s, .*/\1/p' <<<"$second" | tr -d ,)
[ -n "$rate" ] || rate=$(sed -n -E 's/.*, ([0-9,]+) ticks\/s, .*/\1/p' <<<"$(progress_lines endless)" | tr -d ,)
[ -n "$rate" ] && [ "$rate" -gt 0 ] || fail "endless: no speed on the line: $second"
tmux -L "$socket" send-keys -t endless C-c
wait_exit endless 130
blank endless || fail "endless: Ctrl-C left something in the terminal: $(screen endless)"

# ---- Runs of about two seconds: one that ends by itself, its dump printed from
# the row the line held; one with standard error in a file; one with --quiet.
ticks=$((rate * 2))
"$lab" "${world[@]}" --ticks $ticks --dump >"$work/expected.dump" 2>"$work/expected.err"
start ended "'$lab' ${world[*]} --ticks $ticks --dump"
start redirected "'$lab' ${world[*]} --ticks $ticks 2>redirected.err"
start quiet "'$lab' ${world[*]} --ticks $ticks --quiet"
seen=0
deadline=$((SECONDS + 60))
until ended ended && ended redirected && ended quiet; do
  [ -n "$(progress_lines ended)" ] && seen=1
  [ -z "$(progress_lines redirected)" ] || fail "redirected: a progress line in the terminal: $(screen redirected)"
  [ -z "$(progress_lines quiet)" ] || fail "quiet: a progress line with --quiet: $(screen quiet)"
  [ $SECONDS -lt $deadline ] || fail "the runs of $ticks ticks did not end within a minute"
  sleep 0.05
done
wait_exit ended 0
wait_exit redirected 0
wait_exit quiet 0
[ $seen -eq 1 ] || fail "ended: no progress line was seen during a run of $ticks ticks"
[ "$(screen ended | grep -v '^$')" = "$(cat "$work/expected.dump")" ] ||
  fail "ended: the terminal is not the dump alone:
$(diff <(cat "$work/expected.dump") <(screen ended | grep -v '^$'))"
[ "$(screen ended | head -n 1)" = "tick $ticks" ] || fail "ended: the dump does not start on the first row"
[ ! -s "$work/redirected.err" ] || fail "redirected: standard error got: $(cat -v "$work/redirected.err")"
[ ! -s "$work/expected.err" ] || fail "a run with no terminal wrote to standard error: $(cat -v "$work/expected.err")"
closing_line_alone redirected || fail "redirected: the terminal shows: $(screen redirected)"
blank quiet || fail "quiet: the terminal shows: $(screen quiet)"
echo "PASS (progress): the line at about $rate ticks/s, rewritten in place and wiped; none redirected or quiet"
