#!/usr/bin/env bash
# The window's cost: the lively world with a key poll per tick, headless and
# with the window open, run in turns so that both see the same machine load.
# Prints each rate's median and the window's share of the headless speed.
# Usage: bench/window_overhead.sh [BUILD_DIR] [PAIRS] [TICKS]; uses $DISPLAY,
# or a private Xvfb when there is none.
set -euo pipefail
build=${1:-build-test}
pairs=${2:-7}
ticks=${3:-400000}

xvfb_pid=
if [ -z "${DISPLAY:-}" ]; then
  fd_file=$(mktemp)
  Xvfb -displayfd 9 -screen 0 1280x1024x24 -nolisten tcp 9>"$fd_file" >/dev/null 2>&1 &
  xvfb_pid=$!
  trap 'kill "$xvfb_pid" 2>/dev/null; rm -f "$fd_file"' EXIT
  for _ in $(seq 100); do grep -q '^[0-9]' "$fd_file" && break; sleep 0.05; done
  export DISPLAY=:$(head -n 1 "$fd_file")
fi

rate() { "$@" "$ticks" | tee -a "$log" | awk '{print $1}'; }
log=$(mktemp)
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

headless=() window=()
for _ in $(seq "$pairs"); do
  headless+=("$(rate "$build/bench/poll_bench_headless")")
  window+=("$(rate "$build/bench/poll_bench_window")")
done
h=$(printf '%s\n' "${headless[@]}" | median)
w=$(printf '%s\n' "${window[@]}" | median)
echo "headless: $h ticks/s (median of ${headless[*]})"
echo "window:   $w ticks/s (median of ${window[*]})"
awk -v h="$h" -v w="$w" 'BEGIN {printf "the window keeps %.1f%% of the headless speed\n", 100 * w / h}'
# The share of each run spent in the poll, where the window takes in events and draws.
awk 'NR % 2 == 0 {s = $8; sub("%", "", s); print s}' "$log" | median |
  xargs printf 'with the window open, the poll takes %s%% of the time (median)\n'
rm -f "$log"
