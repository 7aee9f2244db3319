#!/usr/bin/env bash
# tools/plot on an ensemble: a sweep's series becomes each combination's mean
# over time with its 95% confidence band, read back against means computed here
# from the file; a summary of known values becomes a heatmap with those shares
# and their Wilson intervals, and Kaplan-Meier curves with their medians and
# censored runs; every such chart has its texts, and ticks at round values.
set -euo pipefail

sweep=$VANTREL_SOURCE/tools/sweep
plot=$VANTREL_SOURCE/tools/plot
lab=$VANTREL_BIN/vantrel-lab
here=$(dirname "$0")
work=$TEST_ARTIFACTS/plot-ensemble
rm -rf "$work"
mkdir -p "$work"
source "$here/lib.sh"
drawn() { python3 "$here/drawn.py" "$@"; }

# Ticks at 1, 2 or 5 times a power of ten, each label its place with just the
# decimals the step needs, no two alike; axes of words are left as they are.
round_ticks() {
  python3 - "$1" <<'EOF'
import json, math, sys
about = json.load(open(sys.argv[1]))
bad = []
for ax in (a for a in about["axes"] if a["shown"]):
    for axis in ("xticks", "yticks"):
        ticks = ax[axis]
        labels = [label for _, label in ticks]
        if len(set(labels)) != len(labels):
            bad.append(f"{ax['row']},{ax['column']} {axis}: two equal labels {labels}")
        try:
            values = [float(label) for label in labels]
        except ValueError:
            continue
        if len(ticks) < 2:
            bad.append(f"{ax['row']},{ax['column']} {axis}: {len(ticks)} ticks")
            continue
        step = ticks[1][0] - ticks[0][0]
        mantissa = step / 10 ** math.floor(math.log10(step))
        decimals = max(0, -math.floor(math.log10(step) + 1e-9))
        if min(abs(mantissa - m) for m in (1, 2, 5, 10)) > 1e-6:
            bad.append(f"{ax['row']},{ax['column']} {axis}: step {step}")
        for (place, label), value in zip(ticks, values):
            shown = label.split(".")[1] if "." in label else ""
            if abs(place - value) > 1e-9 * max(1, abs(place)) or len(shown) != decimals:
                bad.append(f"{ax['row']},{ax['column']} {axis}: {label} at {place} with step {step}")
print("\n".join(bad))
sys.exit(1 if bad else 0)
EOF
}

# ---- Bands: the sweep of the issue, its series drawn and read back.
out=$work/e.csv
check "the ensemble sweep succeeds" "$sweep" --seeds 1-20 --rate 10,50,100 --every 1000 --ticks 200000 --lab "$lab" \
  --out "$out"
d=$work/e.json
check "its series is drawn" "$plot" "$out.series.csv" -o "$work/e.png" --describe "$d"
check "the title says what it shows" same "$(drawn "$d" title)" \
  "e.csv.series.csv: 60 runs over time, the mean of each combination with its 95% confidence band"
check "each panel says what it shows, with units" same "$(drawn "$d" texts)" "0,0:  |  | population (bugs)
1,0:  |  | food (bacteria)
2,0:  | tick | probability of going ahead (mean turn0)"
for k in 0 1 2; do
  check "panel $k has a key per rate" same "$(drawn "$d" legend "$k" 1 | cut -f1)" \
    $'rate=10 (20 runs)\nrate=50 (20 runs)\nrate=100 (20 runs)'
  check "panel $k's key is its lines, colour for colour" same "$(drawn "$d" legend "$k" 1)" "$(drawn "$d" artists "$k" 0)"
done
# The means and bands computed here from the file: at every tick of every
# rate, the mean of the 20 runs and mean -+ t(0.975, 19) * sd / sqrt(20).
expected() {
  python3 - "$out.series.csv" "$1" "$2" "$3" <<'EOF'
import csv, math, sys
path, column, rate, what = sys.argv[1:]
cells = {}
with open(path, newline="") as f:
    rows = csv.DictReader(f)
    for row in rows:
        if row["rate"] == rate and row[column] != "":
            cells.setdefault(int(row["tick"]), []).append(float(row[column]))
for tick in sorted(cells):
    values = cells[tick]
    n = len(values)
    assert n == 20, (tick, n)
    mean = sum(values) / n
    half = 2.093024054408263 * math.sqrt(sum((v - mean) ** 2 for v in values) / (n - 1)) / math.sqrt(n)
    print(f"{tick} {mean!r}" if what == "line" else f"{tick} {mean - half!r} {mean + half!r}")
EOF
}
# Drawn and computed agree to ten digits.
agree() {
  python3 - <(echo "$1") <(echo "$2") <<'EOF'
import sys
a, b = (open(p).read().split("\n") for p in sys.argv[1:])
bad = [(x, y) for x, y in zip(a, b) if len(x.split()) != len(y.split()) or
       any(abs(float(u) - float(v)) > 1e-9 * max(1, abs(float(v))) for u, v in zip(x.split(), y.split()))]
if len(a) != len(b) or bad or len(a) < 100:
    print(f"{len(a)} and {len(b)} lines; first difference: {bad[:1]}")
    sys.exit(1)
EOF
}
declare -A panel=([population]=0 [food]=1 [turn0]=2)
for column in population food turn0; do
  for rate in 10 50 100; do
    check "$column at rate $rate: the mean line is the runs' mean" agree \
      "$(drawn "$d" line "${panel[$column]}" 0 "rate=$rate (20 runs)")" "$(expected "$column" "$rate" line)"
    check "$column at rate $rate: the band is its 95% confidence interval" agree \
      "$(drawn "$d" band "${panel[$column]}" 0 "rate=$rate")" "$(expected "$column" "$rate" band)"
  done
done
check "the bands' ticks are round" round_ticks "$d"

# ---- A heatmap of a summary of known values: the share of runs that died
# out at each rate and multiplier, with its Wilson interval and its runs.
summary=$work/known.csv
line=$("$lab" --summary --seed 1 --ticks 10)
{
  "$lab" --summary-header
  # rate multiplier extinct-of-runs population
  for cell in "10 2 3 4 30" "10 5 0 4 40" "50 2 4 4 50" "50 5 1 3 60" "100 2 2 5 70"; do
    read -r rate multiplier dead runs population <<<"$cell"
    for ((seed = 1; seed <= runs; seed++)); do
      awk -F, -v OFS=, -v s="$seed" -v r="$rate" -v m="$multiplier" -v e=$((seed <= dead)) -v p=$((population + seed)) \
        '{ $1 = s; $5 = m; $6 = r; $11 = e; $14 = p; print }' <<<"$line"
    done
  done
} >"$summary"
d=$work/heatmap.json
check "a summary becomes a heatmap" "$plot" "$summary" --by rate --by2 multiplier --value extinct -o "$work/heatmap.png" \
  --describe "$d"
check "its title says what it shows" same "$(drawn "$d" title)" \
  "known.csv: share of runs that died out by rate and multiplier, 20 runs"
check "its axes are the two settings, with units" same "$(drawn "$d" texts | head -n 1)" \
  "0,0:  | replenish rate (% of ticks) | replenish multiplier"
check "its colour key says what the colours and texts are" same "$(drawn "$d" colorbar)" \
  "share of runs that died out; in each cell: [Wilson 95% interval], runs"
check "its cells are the shares, a row a multiplier, an empty cell empty" same "$(drawn "$d" cells 0 0)" \
  "0.75 1 0.4
0 0.3333333333 empty"
# The Wilson interval computed here: (p + z²/2n -+ z sqrt(p(1-p)/n + z²/4n²)) / (1 + z²/n).
wilson() {
  awk -v k="$1" -v n="$2" 'BEGIN { z = 1.959963984540054; p = k / n
    c = (p + z * z / (2 * n)) / (1 + z * z / n); h = z / (1 + z * z / n) * sqrt(p * (1 - p) / n + z * z / (4 * n * n))
    lo = c - h; hi = c + h; if (lo < 0) lo = 0; if (hi > 1) hi = 1
    printf "%.2f | [%.2f, %.2f] | n=%d\n", p, lo, hi, n }'
}
check "each cell tells its share, Wilson interval and runs" same "$(drawn "$d" cell-texts 0 0 | sort)" "$(
  printf '0 0\t%s\n0 1\t%s\n1 0\t%s\n1 1\t%s\n2 0\t%s\n' "$(wilson 3 4)" "$(wilson 0 4)" "$(wilson 4 4)" \
    "$(wilson 1 3)" "$(wilson 2 5)" | sort)"
check "the rates and multipliers along the axes" same "$(drawn "$d" xticks 0 0; drawn "$d" yticks 0 0)" \
  $'0 10\n1 50\n2 100\n0 2\n1 5'
d=$work/heatmap-mean.json
check "a heatmap of a mean" "$plot" "$summary" --by rate --by2 multiplier --value population -o "$work/mean.png" \
  --describe "$d"
check "has the means of the runs" same "$(drawn "$d" cells 0 0)" "32.5 52.5 73
42.5 62 empty"
check "and tells them with their runs" same "$(drawn "$d" cell-texts 0 0 | head -n 2)" \
  $'0 0\t32.5 | n=4\n1 0\t52.5 | n=4'

# ---- Survival: runs stopped by --until, some censored, with known Kaplan-Meier curves.
stops=$work/stops.csv
until_line=$("$lab" --summary --seed 1 --ticks 10 --until extinct)
{
  "$lab" --summary-header --until extinct
  # rate seed ticks_run stopped stop_tick
  for run in "10 1 100 1 100" "10 2 200 1 200" "10 3 200 1 200" "10 4 300 0 " "10 5 400 1 400" \
    "50 1 500 1 500" "50 2 600 0 " "50 3 600 0 "; do
    read -r rate seed ran stopped at <<<"$run"
    awk -F, -v OFS=, -v s="$seed" -v r="$rate" -v t="$ran" -v st="$stopped" -v at="$at" \
      '{ $1 = s; $6 = r; $10 = t; $(NF - 1) = st; $NF = at; print }' <<<"$until_line"
  done
} >"$stops"
d=$work/survival.json
check "a summary of stopped runs becomes survival curves" "$plot" "$stops" --kind survival -o "$work/survival.png" \
  --describe "$d"
check "its title says what it shows" same "$(drawn "$d" title)" \
  "stops.csv: survival of 8 runs until they stopped (Kaplan-Meier)"
check "its axes say what they show" same "$(drawn "$d" texts)" "0,0:  | tick | share of runs not yet stopped"
check "its key: a curve per rate with its median, runs and censored runs" same "$(drawn "$d" legend 0 0 | cut -f1)" \
  "rate=10: median 200 (5 runs, 1 censored)
rate=50: median not reached (3 runs, 2 censored)
censored: reached its last tick first"
check "rate 10's curve steps down at each stop, the censored run at risk until 300" same \
  "$(drawn "$d" line 0 0 "rate=10: median 200 (5 runs, 1 censored)")" $'0 1\n100 0.8\n200 0.4\n400 0\n400 0'
check "it is drawn as steps" same "$(drawn "$d" drawstyle 0 0 "rate=10: median 200 (5 runs, 1 censored)")" \
  steps-post
check "its censored run is marked where it left" same "$(drawn "$d" line 0 0 "_censored: rate=10")" "300 0.4"
check "its median is marked" same "$(drawn "$d" line 0 0 "_median: rate=10")" $'200 0\n200 0.5'
check "rate 50's curve" same "$(drawn "$d" line 0 0 "rate=50: median not reached (3 runs, 2 censored)")" \
  $'0 1\n500 0.6666666667\n600 0.6666666667'
# Greenwood's variance on the log(-log) scale, computed here for rate 10 after tick 100.
check "the band is Greenwood's 95% interval" same "$(drawn "$d" levels 0 0 "rate=10" | grep '^100 200 ')" "$(awk 'BEGIN {
  s = 0.8; se = 1.959963984540054 * sqrt(1 / (5 * 4)) / -log(s)
  printf "100 200 %.10g\n100 200 %.10g\n", s ^ exp(se), s ^ exp(-se) }')"
check "the survival's ticks are round" round_ticks "$d"
sweep_csv=$work/extinct.csv
"$sweep" --seeds 1-6 --ticks 8000 --adapter cga --bugs 1 --standard 1 --multiplier 1 --rate 1,3 --restart --lab "$lab" \
  --out "$sweep_csv"
d=$work/extinct.json
check "a summary without --until gives the time until the runs died out" "$plot" "$sweep_csv" --kind survival \
  -o "$work/extinct.png" --describe "$d"
check "and says so" same "$(drawn "$d" texts)" "0,0:  | tick | share of runs not yet died out"
rate_one=$(drawn "$d" legend 0 0 | cut -f1 | grep '^rate=1:')
check "its curve drops at each run's first extinction, down to the censored runs' last tick" same \
  "$(drawn "$d" line 0 0 "$rate_one" | cut -d' ' -f1 | tr '\n' ' ')" \
  "0 $(awk -F, 'NR > 1 && $6 == 1 && $11 == 1 { print $12 }' "$sweep_csv" | sort -n | tr '\n' ' ')8000 "

# ---- What cannot be drawn: one line, status 1.
refused() {
  local want=$1 got status=0
  shift
  got=$("$plot" "$@" -o "$work/refused.png" 2>&1) || status=$?
  same "$status:$got" "1:$want" && [[ ! -e $work/refused.png ]]
}
check "an unknown --value is one line" bash -c '[[ $("$1" "$2" --by2 multiplier --value colour -o "$3" 2>&1) == "plot: --value: \"colour\" is not one of "* ]]' \
  _ "$plot" "$summary" "$work/refused.png"
check "--by2 the same as --by" refused "plot: --by2: give another setting than --by" "$summary" --by rate --by2 rate
check "--value without a heatmap" refused "plot: --by2 and --value: only for a heatmap" "$summary" --value extinct
check "a heatmap of a sweep of one setting" refused \
  "plot: --kind heatmap: the runs vary in fewer than two settings; name two with --by and --by2" \
  "$sweep_csv" --kind heatmap
check "--kind on a series" refused \
  "plot: --kind, --by2 and --value: only for a sweep's summary CSV, and $out.series.csv is a series" \
  "$out.series.csv" --kind survival

echo "plot ensemble: $passed passed, $failed failed"
((failed == 0))
