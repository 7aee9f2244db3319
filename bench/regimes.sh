#!/usr/bin/env bash
# The world's seven regimes timed for two builds of vantrel-lab side by side:
# each regime runs OLD then NEW, ROUNDS times in turn, with --dump, and both
# dumps must be identical (on the lines both have, when one build reports a
# line the other does not know yet). Prints each regime's median of old/new
# time ratios with their range, and the new build's ticks per second (median).
#
# Usage: bench/regimes.sh [--levels LIST] [--cpu N] [--new-flags FLAGS] [--floor] [--tsv FILE]
#                         OLD_LAB NEW_LAB [ROUNDS] [REGIME...]
#
# --levels LIST runs every regime at each level of code in LIST (comma
# separated VANTREL_CPU values; "default" leaves the choice to the lab), a row
# a level; without it, at whatever VANTREL_CPU says. NEW=OLD in LIST runs the
# old build at another level: sse2=plain for a build that had no sse2. --cpu N
# pins every run to processor N, so that both builds share one core.
# --new-flags FLAGS gives the new build these lab flags too, words split at
# blanks: --new-flags "--until generation>=32767" times a stop condition
# that no regime meets, checked every --every ticks, against no condition.
#
# --floor adds what each run's work would cost at the speed of its parts
# alone, and the new build's time over it: the counts of the run (NEW_LAB
# --counts: the generator's blocks, the bug steps, the attempts on a roomy
# screen) times the unit costs that the micro-benchmarks measure in the same
# run, on the same processor (regime_bench beside NEW_LAB, in bench/, or
# REGIME_BENCH): BM_NextBlock at the row's level, BM_BugSquaresMemoryWork and
# BM_RoomyAttemptMemoryWork. --tsv FILE writes the rows, and the unit costs, as
# tab-separated lines for bench/speed_report.sh.
set -euo pipefail
usage() {
  echo "usage: $0 [--levels LIST] [--cpu N] [--new-flags FLAGS] [--floor] [--tsv FILE] OLD_LAB NEW_LAB [ROUNDS] [REGIME...]" >&2
  exit 2
}
levels=(env) pin=() new_flags=() floor=0 tsv=""
while [ $# -gt 0 ]; do
  case $1 in
    --levels)
      [ $# -ge 2 ] || usage
      IFS=, read -r -a levels <<<"$2"
      [ ${#levels[@]} -gt 0 ] || usage
      for pair in "${levels[@]}"; do
        for level in "${pair%%=*}" "${pair#*=}"; do
          case $level in
            default | reference | plain | sse2 | avx2 | avx512) ;;
            *) echo "$0: --levels: '$level' is not one of default, reference, plain, sse2, avx2, avx512" >&2; exit 2 ;;
          esac
        done
      done
      shift 2 ;;
    --cpu)
      [ $# -ge 2 ] || usage
      case $2 in '' | *[!0-9]*) echo "$0: --cpu: '$2' is not a processor number" >&2; exit 2 ;; esac
      command -v taskset >/dev/null || { echo "$0: --cpu needs taskset (util-linux)" >&2; exit 2; }
      pin=(taskset -c "$2")
      shift 2 ;;
    --new-flags)
      [ $# -ge 2 ] || usage
      read -r -a new_flags <<<"$2"
      shift 2 ;;
    --floor) floor=1; shift ;;
    --tsv)
      [ $# -ge 2 ] && [ -n "$2" ] || usage
      tsv=$2
      shift 2 ;;
    --) shift; break ;;
    -*) echo "$0: unknown flag '$1'" >&2; usage ;;
    *) break ;;
  esac
done
[ $# -ge 2 ] || usage
old=$1 new=$2 rounds=${3:-5}
shift $(( $# < 3 ? $# : 3 ))
for lab in "$old" "$new"; do
  [ -x "$lab" ] || { echo "$0: $lab is not an executable" >&2; exit 2; }
done
case $rounds in '' | *[!0-9]* | 0) echo "$0: ROUNDS must be a whole number above 0, not '$rounds'" >&2; exit 2 ;; esac
bench=${REGIME_BENCH:-$(dirname "$new")/bench/regime_bench}
if [ $floor = 1 ] && [ ! -x "$bench" ]; then
  echo "$0: --floor needs regime_bench: $bench is not an executable (build with -DVANTREL_BENCH=ON, or set REGIME_BENCH)" >&2
  exit 2
fi
if [ -n "$tsv" ] && ! : >"$tsv"; then echo "$0: --tsv: cannot write $tsv" >&2; exit 2; fi

# name, then the lab's flags; the ticks are part of the regime.
regimes=(
  "lively   --seed 3 --adapter vga --bugs 20 --standard 50 --multiplier 10 --rate 100 --new 20 --ticks 200000"
  "heavy    --seed 1 --adapter vga --bugs 10 --standard 50 --multiplier 10 --rate 100 --new 10 --ticks 3000"
  "crowd100 --seed 5 --adapter vga --bugs 100 --standard 100 --multiplier 49 --rate 100 --new 100 --ticks 200000"
  "big1024  --seed 7 --adapter ibm8514 --bugs 50 --standard 60 --multiplier 20 --rate 100 --new 50 --ticks 200000"
  "cgamixed --seed 9 --adapter cga --bugs 20 --standard 50 --multiplier 10 --rate 100 --new 20 --ticks 200000"
  "fullscreen --seed 1 --adapter vga --bugs 1 --standard 100 --multiplier 49 --rate 100 --new 1 --ticks 500"
  "extinct  --seed 22 --adapter vga --bugs 2 --standard 1 --multiplier 1 --rate 1 --new 2 --ticks 10000000"
)
wanted=("$@")
for name in "${wanted[@]}"; do
  printf '%s\n' "${regimes[@]}" | awk '{print $1}' | grep -qx -- "$name" ||
    { echo "$0: '$name' is none of the regimes: $(printf '%s\n' "${regimes[@]}" | awk '{printf "%s ", $1}')" >&2; exit 2; }
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# The lines of dump $1 whose first word also begins a line of dump $2.
shared() { awk 'NR == FNR {known[$1] = 1; next} $1 in known' "$2" "$1"; }
median() { sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
least() { sort -g | head -n 1; }
most() { sort -g | tail -n 1; }
# The environment that runs a lab at level $1 (env: as VANTREL_CPU says).
at_level() {
  case $1 in
    env) ;;
    default) echo "env -u VANTREL_CPU" ;;
    *) echo "env VANTREL_CPU=$1" ;;
  esac
}
# Seconds of wall time of one run at level $1, its dump kept in $2.
timed() {
  local level=$1 out=$2
  shift 2
  local cpu
  read -r -a cpu <<<"$(at_level "$level")"
  local t0 t1
  t0=$(date +%s.%N)
  "${pin[@]}" "${cpu[@]}" "$@" --dump >"$out"
  t1=$(date +%s.%N)
  awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.6f\n", b - a}'
}

# The unit costs, in nanoseconds, measured once, before the regimes, on the
# same processor: a block at each level, a bug step's and a roomy attempt's
# memory work (the median of three repetitions of each).
declare -A unit=()
if [ $floor = 1 ]; then
  "${pin[@]}" "$bench" --benchmark_filter='^(BM_NextBlock/|BM_BugSquaresMemoryWork|BM_RoomyAttemptMemoryWork)' \
    --benchmark_repetitions=3 --benchmark_report_aggregates_only=true --benchmark_min_time=0.2 \
    --benchmark_format=csv >"$tmp/units.csv" 2>/dev/null
  while IFS=, read -r name _ real _ unit_name _ items _; do
    name=${name//\"/}
    case $name in *_median) ;; *) continue ;; esac
    name=${name%_median}
    case $unit_name in '"ns"' | ns) ;; *) echo "$0: $name is timed in $unit_name, not ns" >&2; exit 1 ;; esac
    case $name in
      BM_NextBlock/level:1) unit[block.plain]=$real ;;
      BM_NextBlock/level:2) unit[block.sse2]=$real ;;
      BM_NextBlock/level:3) unit[block.avx2]=$real ;;
      BM_NextBlock/level:4) unit[block.avx512]=$real ;;
      BM_BugSquaresMemoryWork) unit[step]=$(awk -v i="$items" 'BEGIN {printf "%.4f", 1e9 / i}') ;;
      BM_RoomyAttemptMemoryWork) unit[attempt]=$(awk -v i="$items" 'BEGIN {printf "%.4f", 1e9 / i}') ;;
    esac
  done <"$tmp/units.csv"
  for key in block.plain step attempt; do
    [ -n "${unit[$key]:-}" ] || { echo "$0: regime_bench gave no unit cost for $key" >&2; exit 1; }
  done
  # The widest block the CPU has is the default level's.
  for level in sse2 avx2 avx512; do [ -n "${unit[block.$level]:-}" ] && unit[block.default]=${unit[block.$level]}; done
  unit[block.default]=${unit[block.default]:-${unit[block.plain]}}
  unit[block.reference]=${unit[block.plain]}
  unit[block.env]=${unit[block.${VANTREL_CPU:-default}]:-${unit[block.default]}}
  printf 'unit costs: block %s ns (default level), bug step %s ns, roomy attempt %s ns\n' \
    "${unit[block.default]}" "${unit[step]}" "${unit[attempt]}"
  if [ -n "$tsv" ]; then
    for key in "${!unit[@]}"; do printf 'unit\t%s\t%s\n' "$key" "${unit[$key]}"; done | sort >>"$tsv"
  fi
fi

if [ $floor = 1 ]; then
  printf '%-11s %-10s %9s %9s %8s %-13s %14s %9s %9s\n' regime level old_s new_s old/new range new_ticks/s floor_s new/floor
else
  printf '%-11s %-10s %9s %9s %8s %-13s %14s\n' regime level old_s new_s old/new range new_ticks/s
fi
status=0
for entry in "${regimes[@]}"; do
  read -r name flags <<<"$entry"
  if [ ${#wanted[@]} -gt 0 ] && ! printf '%s\n' "${wanted[@]}" | grep -qx "$name"; then continue; fi
  ticks=$(sed -n 's/.*--ticks \([0-9]*\).*/\1/p' <<<"$flags")
  if [ $floor = 1 ]; then
    # The counts are the world's, the same at every level.
    # shellcheck disable=SC2086
    "$new" $flags --counts >"$tmp/counts"
    blocks=$(awk '$1 == "blocks" {print $2}' "$tmp/counts")
    steps=$(awk '$1 == "bug_steps" {print $2}' "$tmp/counts")
    attempts=$(awk '$1 == "roomy_attempts" {print $2}' "$tmp/counts")
    [ -n "$blocks" ] && [ -n "$steps" ] && [ -n "$attempts" ] ||
      { echo "$0: $new --counts gave no counts for $name" >&2; exit 1; }
  fi
  for pair in "${levels[@]}"; do
    level=${pair%%=*} oldLevel=${pair#*=}
    olds=() news=() ratios=()
    for _ in $(seq "$rounds"); do
      # shellcheck disable=SC2086
      o=$(timed "$oldLevel" "$tmp/old" "$old" $flags)
      # shellcheck disable=SC2086
      n=$(timed "$level" "$tmp/new" "$new" $flags "${new_flags[@]}")
      if ! cmp -s <(shared "$tmp/old" "$tmp/new") <(shared "$tmp/new" "$tmp/old"); then
        echo "$name ($pair): the two builds' dumps differ" >&2
        diff <(shared "$tmp/old" "$tmp/new") <(shared "$tmp/new" "$tmp/old") | head -n 10 >&2
        status=1
      fi
      olds+=("$o") news+=("$n") ratios+=("$(awk -v a="$o" -v b="$n" 'BEGIN {printf "%.3f", a / b}')")
    done
    om=$(printf '%s\n' "${olds[@]}" | median)
    nm=$(printf '%s\n' "${news[@]}" | median)
    rm_=$(printf '%s\n' "${ratios[@]}" | median)
    range="$(printf '%s\n' "${ratios[@]}" | least)-$(printf '%s\n' "${ratios[@]}" | most)"
    rate=$(awk -v t="$ticks" -v s="$nm" 'BEGIN {printf "%.0f", t / s}')
    shown=$pair
    [ "$level" = env ] && shown=${VANTREL_CPU:-default}
    row=$(printf '%-11s %-10s %9.3f %9.3f %7.2fx %-13s %14s' "$name" "$shown" "$om" "$nm" "$rm_" "$range" "$rate")
    line="$name	$shown	$om	$nm	$rm_	${range%-*}	${range#*-}	$rate"
    if [ $floor = 1 ]; then
      block=${unit[block.$level]:-${unit[block.default]}}
      fl=$(awk -v b="$blocks" -v s="$steps" -v a="$attempts" -v ub="$block" -v us="${unit[step]}" -v ua="${unit[attempt]}" \
        'BEGIN {printf "%.4f", (b * ub + s * us + a * ua) * 1e-9}')
      over=$(awk -v n="$nm" -v f="$fl" 'BEGIN {printf "%.2f", n / f}')
      row+=$(printf ' %9.3f %9s' "$fl" "$over")
      line+="	$fl	$over	$blocks	$steps	$attempts"
    fi
    echo "$row"
    [ -z "$tsv" ] || printf 'row\t%s\n' "$line" >>"$tsv"
  done
done
exit $status
