#!/usr/bin/env bash
# tools/plot against a long run: a lab CSV of ROWS rows (a million unless
# given), and the time and peak memory the chart takes beside the file's size.
# Usage: bench/plot_scale.sh BUILD_DIR [ROWS]
set -euo pipefail
build=${1:?usage: bench/plot_scale.sh BUILD_DIR [ROWS]}
rows=${2:-1000000}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A lively run's rows, repeated at later ticks until the file is long enough.
"$build/vantrel-lab" --seed 3 --rate 100 --ticks 9999 --every 1 --csv "$work/part.csv"
awk -F, -v OFS=, -v rows="$rows" 'NR == 1 { print; next } { line[NR - 2] = $0; n = NR - 1 }
  END {
    for (i = 0; i < rows; i++) {
      split(line[i % n], f, ","); f[1] = i; out = f[1]
      for (k = 2; k in f; k++) out = out "," f[k]
      print out
    }
  }' "$work/part.csv" >"$work/run.csv"
/usr/bin/time -f '%e %M' -o "$work/time" "$source_dir/tools/plot" "$work/run.csv" -o "$work/run.png"
read -r seconds kilobytes <"$work/time"
printf 'rows %d, CSV %d MB: %s s, peak memory %d MB\n' "$rows" "$(($(stat -c %s "$work/run.csv") / 1000000))" \
  "$seconds" "$((kilobytes / 1024))"
