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
check "the sweep has an extinct run" grep -q ',1,1,,9000,[0-9]*,1,[0-9]*,0,' "$sweep_csv"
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
{ head -n 2 "$run_csv"; echo "1,2,3"; } >"$work/short-row.csv"
{ head -n 2 "$run_csv"; echo "200,x,0,0,1,5,0,0,0,0,0,0,0.1,0.1,0.1,0.1,0.1,0.5"; } >"$work/not-a-number.csv"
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
  "1|$work/short-row.csv line 3: 3 fields where the header has 18|$work/short-row.csv"
  "1|$work/not-a-number.csv line 3: \"x\" in column population is not a number|$work/not-a-number.csv"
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

echo "plot: $passed passed, $failed failed"
((failed == 0))
