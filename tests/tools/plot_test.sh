#!/usr/bin/env bash
# tools/plot: a run's CSV and a sweep's CSV become PNGs of the asked size; a
# CSV it cannot use gets one line and no PNG.
set -euo pipefail

plot=$VANTREL_SOURCE/tools/plot
lab=$VANTREL_BIN/vantrel-lab
work=$TEST_ARTIFACTS/plot
rm -rf "$work"
mkdir -p "$work"

source "$(dirname "$0")/lib.sh"

# The width and height in a PNG's IHDR chunk, or "no PNG".
png_size() {
  python3 - "$1" <<'EOF'
import struct, sys
with open(sys.argv[1], "rb") as f:
    head = f.read(24)
if len(head) == 24 and head[:8] == b"\x89PNG\r\n\x1a\n" and head[12:16] == b"IHDR":
    print("%dx%d" % struct.unpack(">II", head[16:24]))
else:
    print("no PNG")
EOF
}
# A chart, not a blank page: a PNG of these sizes with axes, lines and text is
# far larger than an empty one.
chart() {
  local file=$1 size=$2
  [[ -f $file ]] && [[ $(png_size "$file") == "$size" ]] && (($(stat -c %s "$file") > 20000)) ||
    { echo "$file: $(png_size "$file" 2>/dev/null || true), $(stat -c %s "$file" 2>/dev/null || echo missing) bytes" >&2; return 1; }
}

# A run's CSV, with a refill after an extinction in it.
run_csv="$work/a run.csv"
"$lab" --seed 3 --adapter cga --bugs 1 --standard 1 --multiplier 1 --rate 1 --new 5 --ticks 8000 --every 100 \
  --csv "$run_csv"
check "a run's CSV becomes a 1200x900 chart" "$plot" "$run_csv" -o "$work/run.png"
check "run.png is a chart of 1200x900" chart "$work/run.png" 1200x900
check "--size sets the size" "$plot" "$run_csv" -o "$work/run-small.png" --size 640x480 --title "a small one"
check "run-small.png is a chart of 640x480" chart "$work/run-small.png" 640x480
check "without -o the PNG goes beside the CSV" "$plot" "$run_csv"
check "a run.png is a chart of 1200x900" chart "$work/a run.png" 1200x900

# A sweep's CSV: seeds by rate, one of them dying out with nothing left to average.
sweep_csv=$work/sweep.csv
{
  "$lab" --summary-header
  for seed in 1 2; do
    for rate in 1 100; do
      "$lab" --summary --seed "$seed" --adapter cga --bugs 3 --standard 1 --multiplier 2 --rate "$rate" --restart \
        --ticks 9000
    done
  done
} >"$sweep_csv"
check "the sweep has an extinct run" grep -q ',1,1,,9000,[0-9]*,1,[0-9]*,1,0,' "$sweep_csv"
check "a sweep's CSV becomes a chart" "$plot" "$sweep_csv" -o "$work/sweep.png" --by rate
check "sweep.png is a chart of 1200x900" chart "$work/sweep.png" 1200x900
check "the swept column is found without --by" "$plot" "$sweep_csv" -o "$work/sweep-auto.png" --size 900x700
check "sweep-auto.png is a chart of 900x700" chart "$work/sweep-auto.png" 900x700
check "a word-valued column can be the x axis" "$plot" "$sweep_csv" -o "$work/sweep-adapter.png" --by adapter
check "sweep-adapter.png is a chart" chart "$work/sweep-adapter.png" 1200x900

# Unusable input: status, one line on stderr, no PNG.
: >"$work/empty.csv"
echo "when,what" >"$work/other.csv"
head -n 1 "$run_csv" >"$work/header-only.csv"
columns=$(head -n 1 "$run_csv" | awk -F, '{ print NF }')
# The run's third line with field $1 (the population 2, the food by name) made $2.
with_field() { head -n 2 "$run_csv"; sed -n 3p "$run_csv" | awk -F, -v OFS=, -v f="$1" -v v="$2" '{ $f = v; print }'; }
food=$(head -n 1 "$run_csv" | tr , '\n' | grep -n '^food$' | cut -d: -f1)
{ head -n 2 "$run_csv"; echo "1,2,3"; sed -n 3p "$run_csv"; } >"$work/short-row.csv"
with_field 2 x >"$work/not-a-number.csv"
with_field 2 inf >"$work/infinite.csv"
with_field "$food" nan >"$work/nan.csv"
with_field 1 "" >"$work/no-tick.csv"
head -c 2000 "$lab" >"$work/binary.csv"
refused() {
  local want_status=$1 want=$2
  shift 2
  local png=$work/refused.png got status
  rm -f "$png"
  set +e
  got=$("$plot" "$@" -o "$png" 2>&1 >/dev/null)
  status=$?
  set -e
  [[ $status == "$want_status" && $got == "plot: $want"* && $got != *$'\n'* && ! -e $png ]] ||
    { printf 'args: %s\nstatus %s: %s\nwant %s: plot: %s...\n' "$*" "$status" "$got" "$want_status" "$want" >&2; return 1; }
}
cases=(
  "1|cannot read $work/missing.csv: No such file or directory|$work/missing.csv"
  "1|$work/empty.csv is empty|$work/empty.csv"
  "1|$work/other.csv is neither a vantrel-lab --csv file nor a sweep's summary CSV|$work/other.csv"
  "1|$work/header-only.csv has a header but no rows|$work/header-only.csv"
  "1|$work/short-row.csv line 3: 3 fields where the header has $columns|$work/short-row.csv"
  "1|$work/not-a-number.csv line 3: \"x\" in column population is not a number|$work/not-a-number.csv"
  "1|$work/infinite.csv line 3: \"inf\" in column population is not a finite number|$work/infinite.csv"
  "1|$work/nan.csv line 3: \"nan\" in column food is not a finite number|$work/nan.csv"
  "1|$work/no-tick.csv line 3: \"\" in column tick is not a number|$work/no-tick.csv"
  "1|$work/binary.csv is not a CSV text file|$work/binary.csv"
  "1|--by: only for a sweep's CSV|$run_csv|--by|rate"
  "1|--by: \"colour\" is not one of seed, adapter|$sweep_csv|--by|colour"
  "2|--size: \"big\" is not WIDTHxHEIGHT|$run_csv|--size|big"
  "2|--size: \"20x20\" is outside|$run_csv|--size|20x20"
  "2|the following arguments are required: csv|--size|800x600"
)
for c in "${cases[@]}"; do
  IFS='|' read -r -a words <<<"$c"
  check "refused: ${words[*]:2}" refused "${words[0]}" "${words[1]}" "${words[@]:2}"
done
set +e
got=$("$plot" "$run_csv" -o "$work/no such dir/x.png" 2>&1)
status=$?
set -e
check "an unwritable PNG is one line with status 1" test "$status" = 1 -a "$got" = \
  "plot: cannot write $work/no such dir/x.png: No such file or directory"

# Names and titles are shown as written: a $ is no math markup.
dollars="$work/price \$\\bad\$ _{x}.csv"
cp "$run_csv" "$dollars"
check "a CSV whose name has dollars becomes a chart" "$plot" "$dollars"
check "its PNG beside it is a chart" chart "${dollars%.csv}.png" 1200x900
check "a title with dollars is drawn as written" "$plot" "$run_csv" -o "$work/dollar-title.png" --title '$\bad$ and $x^2$'
check "dollar-title.png is a chart" chart "$work/dollar-title.png" 1200x900
sweep_dollars="$work/\$\\sweep\$.csv"
cp "$sweep_csv" "$sweep_dollars"
check "a sweep whose name has a dollar becomes a chart" "$plot" "$sweep_dollars" -o "$work/sweep-dollar.png"
check "sweep-dollar.png is a chart" chart "$work/sweep-dollar.png" 1200x900

# The last row cut off by a killed run is left out, with a warning; the rest is drawn.
cut="$work/cut off.csv"
head -c -9 "$run_csv" >"$cut"
set +e
said=$("$plot" "$cut" -o "$work/cut.png" 2>&1)
status=$?
set -e
check "a CSV with a cut-off last row is drawn" test "$status" = 0
check "with one warning naming the row" same "$said" \
  "plot: warning: $cut line $(wc -l <"$run_csv") is cut off; it is left out"
check "cut.png is a chart" chart "$work/cut.png" 1200x900

# Every extinction is marked, also those after which no bug had split (the
# counters then read the same before and after): dying out at ticks 2000,
# 5000 and 8000 gives three dashed red lines across each of the time axes.
marks_csv=$work/marks.csv
{
  echo "tick,population,totalFissions,totalDied,currentGeneration,extinctions,food,gene1,gene2,gene3,gene4,gene5,\
gene6,turn0,turn1,turn2,turn3,turn4,turn5"
  for ((tick = 0; tick <= 10000; tick += 100)); do
    dead=$(( (tick >= 2000) + (tick >= 5000) + (tick >= 8000) ))
    printf '%s\n' "$tick,3,0,0,1,$dead,900,0,0,0,0,0,0,0.1,0.1,0.1,0.1,0.1,0.5"
  done
} >"$marks_csv"
check "a run that dies out thrice becomes a chart" "$plot" "$marks_csv" -o "$work/marks.png"
# Columns of the PNG with the marks' red in the top panel, in groups of neighbours.
red_marks() {
  /usr/bin/python3 - "$1" <<'EOF2'
import sys
from PIL import Image
image = Image.open(sys.argv[1]).convert("RGB")
width, height = image.size
pixels = image.load()
red = [x for x in range(width * 3 // 4) if any(pixels[x, y] == (0xc6, 0x28, 0x28) for y in range(height // 10, height // 4))]
print(sum(1 for i, x in enumerate(red) if i == 0 or x > red[i - 1] + 2))
EOF2
}
check "the chart marks three extinctions" same "$(red_marks "$work/marks.png")" 3

echo "plot: $passed passed, $failed failed"
((failed == 0))
