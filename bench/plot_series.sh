#!/usr/bin/env bash
# tools/plot against a sweep's series: RUNS seeded runs of ROWS rows each (200
# and 1,000 unless given), made by tools/sweep --every, and the time and peak
# memory the chart of their bands takes beside the file's size.
# Usage: bench/plot_series.sh BUILD_DIR [RUNS] [ROWS]
set -euo pipefail
build=${1:?usage: bench/plot_series.sh BUILD_DIR [RUNS] [ROWS]}
runs=${2:-200} rows=${3:-1000}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Two combinations, RUNS/2 seeds at each of two rates.
"$source_dir/tools/sweep" --seeds "1-$((runs / 2))" --ticks $((100 * (rows - 1))) --every 100 --rate 10,100 \
  --lab "$build/vantrel-lab" --out "$work/sweep.csv" >/dev/null
/usr/bin/time -f '%e %M' -o "$work/time" "$source_dir/tools/plot" "$work/sweep.csv.series.csv" -o "$work/series.png"
read -r seconds kilobytes <"$work/time"
printf 'runs %d of %d rows, series CSV %d MB: %s s, peak memory %d MB\n' "$runs" "$rows" \
  "$(($(stat -c %s "$work/sweep.csv.series.csv") / 1000000))" "$seconds" "$((kilobytes / 1024))"
