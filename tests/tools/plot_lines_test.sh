#!/usr/bin/env bash
# tools/plot draws a run's lines through every row while the run has no more
# rows than the PNG is pixels wide; a longer run keeps, in each of that many
# columns of its ticks, the lowest and the highest row of each line, in their
# order, and its gaps. Read back from what was drawn (--describe) and compared
# with the CSV: lab runs of 63, 1,001 and 4,001 rows at two widths, and a long
# run whose means have gaps.
set -euo pipefail

plot=$VANTREL_SOURCE/tools/plot
here=$(dirname "$0")
lab=$VANTREL_BIN/vantrel-lab
work=$TEST_ARTIFACTS/plot-lines
rm -rf "$work"
mkdir -p "$work"

source "$here/lib.sh"

drawn() { python3 "$here/drawn.py" "$@"; }

# The drawn points ($1) of a line against the rows ($2), both "x y" lines, for a
# chart $3 pixels wide: the PNG's pixel columns spread over the run's ticks.
# The drawn points are rows, in their order; each column has the lowest and the
# highest value of its rows, a gap where its rows have one, and three points at most.
folded() {
  python3 - "$1" "$2" "$3" <<'EOF'
import math
import sys

def points(path):
    with open(path) as f:
        return [(float(x), None if y == "empty" else float(y)) for x, y in (line.split() for line in f)]

drawn, rows, width = points(sys.argv[1]), points(sys.argv[2]), int(sys.argv[3])
first, last = rows[0][0], rows[-1][0]
column = lambda x: min(max(math.floor((x - first) / (last - first) * width), 0), width - 1)
at = 0
for point in drawn:
    while at < len(rows) and rows[at] != point:
        at += 1
    if at == len(rows):
        sys.exit(f"drawn {point} is no row, or out of order")
    at += 1
def by_column(items):
    columns = {}
    for x, y in items:
        columns.setdefault(column(x), []).append(y)
    return columns
mine, theirs = by_column(drawn), by_column(rows)
for c, values in theirs.items():
    got = mine.get(c, [])
    known, shown = [v for v in values if v is not None], [v for v in got if v is not None]
    if (min(known, default=None), max(known, default=None)) != (min(shown, default=None), max(shown, default=None)):
        sys.exit(f"column {c}: rows from {min(known)} to {max(known)}, drawn {shown}")
    if (None in values) != (None in got):
        sys.exit(f"column {c}: a gap in the rows {None in values}, drawn {None in got}")
    if len(got) > 3:
        sys.exit(f"column {c}: {len(got)} points drawn")
EOF
}

turn_names=("turn 0: ahead" "turn 1: 60° left" "turn 2: 120° left" "turn 3: back" "turn 4: 120° right"
  "turn 5: 60° right")
lines=("0 bugs population" "1 bacteria food")
for k in 0 1 2 3 4 5; do lines+=("2 ${turn_names[k]// /_} turn$k"); done

# Every line of the chart of $1 (at $2 pixels across, 900 high) against its column.
check_chart() {
  local csv=$work/$1.csv width=$2 name=$1-$2 entry panel label column rows
  rows=$(($(wc -l <"$csv") - 1))
  check "$name: the run is drawn" "$plot" "$csv" -o "$work/$name.png" --size "${width}x900" \
    --describe "$work/$name.json"
  for entry in "${lines[@]}"; do
    read -r panel label column <<<"$entry"
    label=${label//_/ }
    drawn "$work/$name.json" line "$panel" 0 "$label" >"$work/$name.$column.drawn"
    pairs "$csv" tick "$column" >"$work/$name.$column.rows"
    if ((rows <= width)); then
      check "$name: $label is drawn through every row" same "$(cat "$work/$name.$column.drawn")" \
        "$(cat "$work/$name.$column.rows")"
    else
      check "$name: $label keeps the lowest and highest row of each pixel column" \
        folded "$work/$name.$column.drawn" "$work/$name.$column.rows" "$width"
    fi
  done
}

# A short run, the README's example, and one of more rows than the chart is wide.
"$lab" --seed 3 --rate 100 --ticks 200000 --every 3200 --csv "$work/short.csv"
"$lab" --seed 3 --rate 100 --ticks 200000 --every 200 --csv "$work/readme.csv"
"$lab" --seed 3 --rate 100 --ticks 200000 --every 50 --csv "$work/long.csv"
check "the short run has 63 rows, the README's 1,001, the long one 4,001" same \
  "$(tail -q -n +2 "$work/short.csv" | wc -l) $(tail -n +2 "$work/readme.csv" | wc -l) $(tail -n +2 "$work/long.csv" | wc -l)" \
  "63 1001 4001"
check_chart short 1200
check_chart readme 1200
check_chart readme 400
check_chart long 1200
# The short run's bugs learn to go ahead early: 0.858437 at tick 28,800.
check "short: turn 0 is drawn at 0.858437 at tick 28800" grep -qx "28800 0.858437" "$work/short-1200.turn0.drawn"
check "long: the population is drawn through its troughs and peaks" same \
  "$(cut -d' ' -f2 "$work/long-1200.population.drawn" | sort -n | sed -n '1p;$p' | tr '\n' ' ')" \
  "$(cut -d' ' -f2 "$work/long-1200.population.rows" | sort -n | sed -n '1p;$p' | tr '\n' ' ')"

# A long run whose bugs all die now and then, leaving no means for a while (a
# stretch of 1 to 40 rows), and whose population rises at tick 31,335 alone.
awk 'BEGIN {
  print "tick,population,totalFissions,totalDied,currentGeneration,extinctions,food,gene1,gene2,gene3,gene4,gene5," \
        "gene6,turn0,turn1,turn2,turn3,turn4,turn5"
  for (i = 0; i < 6000; i++) {
    tick = 7 * i + 3; population = (tick == 31335) ? 500 : 20 + i % 37; means = ""
    gone = (i % 997 < 1 + int(i / 997) * 8)
    for (k = 0; k < 6; k++) means = means "," (gone ? "" : sprintf("%.6f", (i * (k + 3) % 101) / 100))
    printf "%d,%d,0,0,1,0,%d,0,0,0,0,0,0%s\n", tick, gone ? 0 : population, 1000 + i % 53, means
  }
}' >"$work/gaps.csv"
check_chart gaps 1200
check "gaps: the one rise is drawn at its tick" grep -qx "31335 500" "$work/gaps-1200.population.drawn"

echo "plot lines: $passed passed, $failed failed"
((failed == 0))
