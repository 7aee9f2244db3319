#!/usr/bin/env bash
# tools/plot draws what its CSV holds. Small CSVs of known values are drawn and
# the figure is read back as matplotlib held it when the PNG was written
# (--describe): each panel's texts and legend, every line against the column it
# stands for, the extinction marks, and a sweep's x values, means and lines.
set -euo pipefail

plot=$VANTREL_SOURCE/tools/plot
here=$(dirname "$0")
work=$TEST_ARTIFACTS/plot-content
rm -rf "$work"
mkdir -p "$work"

source "$here/lib.sh"

drawn() { python3 "$here/drawn.py" "$@"; }
# The legend's texts alone.
texts_of() { drawn "$@" | cut -f1; }

run_header=tick,population,totalFissions,totalDied,currentGeneration,extinctions,food,gene1,gene2,gene3,gene4,gene5,\
gene6,turn0,turn1,turn2,turn3,turn4,turn5
turn_names=("turn 0: ahead" "turn 1: 60° left" "turn 2: 120° left" "turn 3: back" "turn 4: 120° right"
  "turn 5: 60° right")

# A resumed run of eleven rows from tick 1000000, every column its own values:
# the population and the food apart, turn k (12k + i + 1)/1000 in row i. It had
# died out once before; it dies out again after ticks 1000300 and 1000700.
# "died" dies out a last time at the end, leaving no bug and empty means (read
# by the careful reader); "old" is a file of a lab that counted no
# extinctions, whose counters start afresh instead.
run_csv() {
  local kind=$1 i k start=0
  if [[ $kind == old ]]; then echo "${run_header/,extinctions/}"; else echo "$run_header"; fi
  for ((i = 0; i <= 10; i++)); do
    ((i == 3 || i == 7)) && start=$i
    local tick=$((1000000 + 100 * i)) population=$((20 + 7 * i % 13)) food=$((900 - 37 * i))
    local counters="$((500 + 3 * i)),$((480 + 2 * i)),$((40 + i))"
    local extinctions=$((1 + (i >= 3) + (i >= 7))) means=""
    for ((k = 1; k <= 6; k++)); do means+=",$((k - 4 + i % 2))"; done
    for ((k = 0; k <= 5; k++)); do means+=,$(awk -v v=$((12 * k + i + 1)) 'BEGIN { print v / 1000 }'); done
    if [[ $kind == died ]] && ((i == 10)); then
      population=0 extinctions=4 means=",,,,,,,,,,,,"
    fi
    if [[ $kind == old ]]; then
      counters="$((3 * (i - start))),$((2 * (i - start))),$((1 + i - start))"
      echo "$tick,$population,$counters,$food$means"
    else
      echo "$tick,$population,$counters,$extinctions,$food$means"
    fi
  done
}

check_run() {
  local kind=$1 marks=$2 csv=$work/run-$1.csv d=$work/run-$1.json k
  run_csv "$kind" >"$csv"
  check "$kind: the run is drawn" "$plot" "$csv" -o "$work/run-$kind.png" --describe "$d"
  check "$kind: the title names the file and its ticks" same "$(drawn "$d" title)" \
    "run-$kind.csv: one run, ticks 1000000 to 1001000"
  check "$kind: each time axis says what it shows" same "$(drawn "$d" texts)" "0,0:  |  | population (bugs)
1,0:  |  | food (bacteria)
2,0:  | tick | turn probability (mean)"
  check "$kind: the population's key" same "$(texts_of "$d" legend 0 1)" $'bugs\ndied out'
  check "$kind: the food's key" same "$(texts_of "$d" legend 1 1)" $'bacteria\ndied out'
  check "$kind: the turns' key, in the order of the turns" same "$(texts_of "$d" legend 2 1)" \
    "$(printf '%s\n' "${turn_names[@]}" "no preference (1/6)" "died out")"
  for k in 0 1 2; do
    check "$kind: key $k,1 is the lines beside it, colour for colour" same "$(drawn "$d" legend "$k" 1)" \
      "$(drawn "$d" artists "$k" 0)"
  done
  check "$kind: the population is the population column" same "$(drawn "$d" line 0 0 bugs)" \
    "$(pairs "$csv" tick population)"
  check "$kind: the food is the food column" same "$(drawn "$d" line 1 0 bacteria)" "$(pairs "$csv" tick food)"
  for k in 0 1 2 3 4 5; do
    check "$kind: ${turn_names[k]} is column turn$k" same "$(drawn "$d" line 2 0 "${turn_names[k]}")" \
      "$(pairs "$csv" tick "turn$k")"
  done
  check "$kind: the even 1/6 is a dotted line straight across" same \
    "$(drawn "$d" style 2 0 "no preference (1/6)"; drawn "$d" line 2 0 "no preference (1/6)")" \
    $': None x axes, y data\n0 0.1666666667\n1 0.1666666667'
  for k in 0 1 2; do
    check "$kind: panel $k marks where the world died out" same "$(drawn "$d" marks "$k" 0)" "$marks"
  done
  check "$kind: the ticks are plain tick numbers" awk '$1 != $2 { bad = 1 } END { exit bad || NR < 3 }' \
    <(drawn "$d" xticks 2 0)
}
check_run all $'1000300\n1000700'
check_run died $'1000300\n1000700\n1001000'
check_run old $'1000300\n1000700'

# A long run is drawn through fewer points, each still a row of its own column,
# the lowest and the highest kept: two at most for each of the 1200 pixels across.
long=$work/run-long.csv
{
  echo "$run_header"
  awk 'BEGIN { for (i = 0; i < 5000; i++) printf "%d,%d,0,0,1,0,%d,0,0,0,0,0,0,%g,%g,%g,%g,%g,%g\n", 10 * i,
    i * 7919 % 97, 1000 + i * 104729 % 1000, i * 31 % 1000 / 1000, i * 37 % 1000 / 1000, i * 41 % 1000 / 1000,
    i * 43 % 1000 / 1000, i * 47 % 1000 / 1000, i * 53 % 1000 / 1000 }'
} >"$long"
check "a long run is drawn" "$plot" "$long" -o "$work/run-long.png" --describe "$work/run-long.json"
thinned() {
  local panel=$1 label=$2 column=$3 got want
  got=$(drawn "$work/run-long.json" line "$panel" 0 "$label" | sort -n -k2)
  want=$(pairs "$long" tick "$column" | sort -n -k2)
  [[ -z $(comm -23 <(sort <<<"$got") <(sort <<<"$want")) ]] || { echo "$label: points of no row of $column" >&2; return 1; }
  (($(wc -l <<<"$got") <= 2 * 1200)) || { echo "$label: $(wc -l <<<"$got") points" >&2; return 1; }
  same "$(head -n 1 <<<"$got" | cut -d' ' -f2) $(tail -n 1 <<<"$got" | cut -d' ' -f2)" \
    "$(head -n 1 <<<"$want" | cut -d' ' -f2) $(tail -n 1 <<<"$want" | cut -d' ' -f2)"
}
check "a long run's population: rows of its column, few, the extremes kept" thinned 0 bugs population
check "a long run's food: rows of its column, few, the extremes kept" thinned 1 bacteria food
for k in 0 5; do
  check "a long run's turn $k: rows of its column, few, the extremes kept" thinned 2 "${turn_names[k]}" "turn$k"
done

# A sweep of 24 --restart runs: rate 1, 50, 100 (met in the order 100, 1, 50),
# two seeds, and each combination c of adapter and multiplier: cga and 2 (c =
# 0), cga and 5, vga and 2, vga and 5 (c = 3), met in the opposite order. At
# rate 50 and 100 (i = 1, 2) both seeds live, with 20c + 5i + 2 and 2 more
# bugs. At rate 1 seed 2 dies out, and so does seed 1 of vga and 5, with no bug
# and no means; the other seed 1 runs keep 20c + 2. The food is 1000(c + 1) +
# 100i and 20 more for seed 2. Turn k is (k + 1)/16 + i/64, and 1/32 more for
# seed 2.
sweep_csv=$work/sweep.csv
{
  echo "seed,adapter,bugs,standard,multiplier,rate,restart,new,ticks,ticks_run,extinct,extinct_tick,extinctions,\
population,totalFissions,totalDied,currentGeneration,food,gene1,gene2,gene3,gene4,gene5,gene6,turn0,turn1,turn2,\
turn3,turn4,turn5"
  rates=(1 50 100) adapters=(cga vga) multipliers=(2 5)
  for i in 2 0 1; do
    for seed in 1 2; do
      for c in 3 2 1 0; do
        adapter=${adapters[c / 2]} multiplier=${multipliers[c % 2]}
        food=$((1000 * (c + 1) + 100 * i + 20 * (seed - 1)))
        if ((i == 0 && (seed == 2 || c == 3))); then
          end="1234,1,1234,1,0,300,310,7,$food,,,,,,,,,,,,"
        else
          end="5000,0,,0,$((20 * c + 5 * i + 2 + 2 * (seed - 1))),300,290,7,$food,1,0,0,-1,0,0"
          for k in 0 1 2 3 4 5; do end+=,$(awk -v v=$((4 * (k + 1) + i + 2 * (seed - 1))) 'BEGIN { print v / 64 }'); done
        fi
        echo "$seed,$adapter,20,50,$multiplier,${rates[i]},1,,5000,$end"
      done
    done
  done
} >"$sweep_csv"
d=$work/sweep.json
series=("adapter=cga, multiplier=2" "adapter=cga, multiplier=5" "adapter=vga, multiplier=2" "adapter=vga, multiplier=5")
check "the sweep is drawn against the setting with most values" "$plot" "$sweep_csv" -o "$work/sweep.png" \
  --describe "$d"
check "the sweep's title counts its runs" same "$(drawn "$d" title)" "sweep.csv: final values of 24 runs against rate"
check "each sweep panel says what it shows" same "$(drawn "$d" texts)" "0,0:  | rate | final population (bugs)
0,1:  | rate | final food (bacteria)
1,0:  | rate | share of runs that died out
1,1: all other settings pooled | rate | final turn probability (mean)"
check "one line for each combination of the other settings, in their order" same "$(texts_of "$d" legend 0 0)" \
  "$(printf '%s\n' "${series[@]}")"
check "the key says what the lines and dots are" same "$(drawn "$d" legend-title 0 0)" \
  "mean of the runs (dots: each run)"
check "the key is the population's lines, colour for colour" same "$(drawn "$d" legend 0 0)" "$(drawn "$d" artists 0 0)"
check "the turns' key, in the order of the turns" same "$(texts_of "$d" legend 1 1)" \
  "$(printf '%s\n' "${turn_names[@]}" "no preference (1/6)")"
check "the turns' key is their lines, colour for colour" same "$(drawn "$d" legend 1 1)" "$(drawn "$d" artists 1 1)"
for panel in "0 0" "0 1" "1 0" "1 1"; do
  check "panel $panel: the rates along x, in order" same "$(drawn "$d" xticks $panel)" $'1 1\n50 50\n100 100'
done
# Each combination's means at rate 1, 50 and 100: the population, the food and
# the share that died out.
means=(
  "1 8 13|1010 1110 1210|0.5 0 0"
  "11 28 33|2010 2110 2210|0.5 0 0"
  "21 48 53|3010 3110 3210|0.5 0 0"
  "0 68 73|4010 4110 4210|1 0 0"
)
at_rates() { paste -d' ' <(printf '%s\n' 1 50 100) <(tr ' ' '\n' <<<"$1"); }
for s in 0 1 2 3; do
  IFS='|' read -r population food extinct <<<"${means[s]}"
  check "${series[s]}: the mean population" same "$(drawn "$d" line 0 0 "${series[s]}")" "$(at_rates "$population")"
  check "${series[s]}: the mean food" same "$(drawn "$d" line 0 1 "${series[s]}")" "$(at_rates "$food")"
  check "${series[s]}: the share that died out" same "$(drawn "$d" line 1 0 "${series[s]}")" "$(at_rates "$extinct")"
done
# The dots of a combination are its runs; the adapter and multiplier of each
# series from its name.
for s in 0 1 2 3; do
  adapter=${series[s]#adapter=}; adapter=${adapter%%,*}
  multiplier=${series[s]##*=}
  grep ",$adapter,20,50,$multiplier," "$sweep_csv" | cat <(head -n 1 "$sweep_csv") - >"$work/series-$s.csv"
  check "${series[s]}: a dot for each of its runs' population" same \
    "$(drawn "$d" dots 0 0 "${series[s]}" | sort)" "$(pairs "$work/series-$s.csv" rate population | sort)"
  check "${series[s]}: a dot for each of its runs' food" same \
    "$(drawn "$d" dots 0 1 "${series[s]}" | sort)" "$(pairs "$work/series-$s.csv" rate food | sort)"
  check "${series[s]}: no dots for the share that died out" same "$(drawn "$d" dots 1 0 "${series[s]}")" ""
done
# Pooled over every run at a rate that left a bug.
turns=(
  "0.0625 0.09375 0.109375" "0.125 0.15625 0.171875" "0.1875 0.21875 0.234375"
  "0.25 0.28125 0.296875" "0.3125 0.34375 0.359375" "0.375 0.40625 0.421875"
)
for k in 0 1 2 3 4 5; do
  check "${turn_names[k]}: the mean of the runs with bugs left" same "$(drawn "$d" line 1 1 "${turn_names[k]}")" \
    "$(at_rates "${turns[k]}")"
done

# A word-valued setting along x: its values evenly spaced in the order met,
# and a line for every pair of the other two.
d=$work/sweep-adapter.json
check "the sweep is drawn against the adapter" "$plot" "$sweep_csv" -o "$work/sweep-adapter.png" --by adapter \
  --describe "$d"
check "the adapters along x in the order met" same "$(drawn "$d" xticks 1 0)" $'0 vga\n1 cga'
check "a line for each multiplier and rate" same "$(texts_of "$d" legend 0 0)" "$(printf '%s\n' \
  "multiplier=2, rate=1" "multiplier=2, rate=50" "multiplier=2, rate=100" \
  "multiplier=5, rate=1" "multiplier=5, rate=50" "multiplier=5, rate=100")"
check "multiplier 5 and rate 100: vga's mean, then cga's" same "$(drawn "$d" line 0 0 "multiplier=5, rate=100")" \
  $'0 73\n1 33'

# What --describe reads leaves the picture alone, and a description that
# cannot be written is one line with status 1.
check "a chart drawn to be described" "$plot" "$sweep_csv" -o "$work/sweep-plain.png"
check "is the chart drawn without" cmp "$work/sweep.png" "$work/sweep-plain.png"
set +e
got=$("$plot" "$sweep_csv" -o "$work/x.png" --describe "$work/no such dir/x.json" 2>&1)
status=$?
set -e
check "an unwritable description is one line with status 1" same "$status: $got" \
  "1: plot: cannot write $work/no such dir/x.json: No such file or directory"

echo "plot content: $passed passed, $failed failed"
((failed == 0))
