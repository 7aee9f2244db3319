#!/usr/bin/env bash
# The window's cost: the lively world with a key poll per tick, headless, with
# the bare window (VANTREL_PANEL=off) and with the control panel beside it, run
# in turns so that all see the same machine load. Prints each rate's median and
# the share of the headless speed each window keeps.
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
panel_log=$(mktemp)
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

headless=() window=() panel=()
for _ in $(seq "$pairs"); do
  headless+=("$(rate "$build/bench/poll_bench_headless")")
  window+=("$(VANTREL_PANEL=off rate "$build/bench/poll_bench_window")")
  panel+=("$(log=$panel_log rate "$build/bench/poll_bench_window")")
done
h=$(printf '%s\n' "${headless[@]}" | median)
w=$(printf '%s\n' "${window[@]}" | median)
p=$(printf '%s\n' "${panel[@]}" | median)
echo "headless: $h ticks/s (median of ${headless[*]})"
echo "window:   $w ticks/s (median of ${window[*]})"
echo "panel:    $p ticks/s (median of ${panel[*]})"
awk -v h="$h" -v w="$w" 'BEGIN {printf "the bare window keeps %.1f%% of the headless speed\n", 100 * w / h}'
awk -v h="$h" -v p="$p" 'BEGIN {printf "the window with the panel keeps %.1f%% of the headless speed\n", 100 * p / h}'
# The share of each run spent in the poll, where the window takes in events and
# draws; headless it is the clock reads that time the poll, and the tick count.
awk 'NR % 2 == 1 {s = $8; sub("%", "", s); print s}' "$log" | median |
  xargs printf 'headless, the poll takes %s%% of the time (median)\n'
awk 'NR % 2 == 0 {s = $8; sub("%", "", s); print s}' "$log" | median |
  xargs printf 'with the bare window, the poll takes %s%% of the time (median)\n'
awk '{s = $8; sub("%", "", s); print s}' "$panel_log" | median |
  xargs printf 'with the panel, the poll takes %s%% of the time (median)\n'
rm -f "$log" "$panel_log"
