#!/usr/bin/env bash
# The world's seven regimes timed for two builds of vantrel-lab side by side:
# each regime runs OLD then NEW, ROUNDS times in turn, with --dump, and both
# dumps must be identical (on the lines both have, when one build reports a
# line the other does not know yet). Prints each regime's median of old/new time ratios
# and the new build's ticks per second (median).
#
# Usage: bench/regimes.sh [--levels LIST] [--cpu N] [--new-flags FLAGS] OLD_LAB NEW_LAB [ROUNDS] [REGIME...]
#
# --levels LIST runs every regime at each level of code in LIST (comma
# separated VANTREL_CPU values; "default" leaves the choice to the lab), a row
# a level; without it, at whatever VANTREL_CPU says. NEW=OLD in LIST runs the
# old build at another level: sse2=plain for a build that had no sse2. --cpu N
# pins every run to processor N, so that both builds share one core.
# --new-flags FLAGS gives the new build these lab flags too, words split at
# blanks: --new-flags "--until generation>=32767" times a stop condition
# that no regime meets, checked every --every ticks, against no condition.
set -euo pipefail
usage() {
  echo "usage: $0 [--levels LIST] [--cpu N] [--new-flags FLAGS] OLD_LAB NEW_LAB [ROUNDS] [REGIME...]" >&2
  exit 2
}
levels=(env) pin=() new_flags=()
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

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# The lines of dump $1 whose first word also begins a line of dump $2.
shared() { awk 'NR == FNR {known[$1] = 1; next} $1 in known' "$2" "$1"; }
median() { sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
# Seconds of wall time of one run at level $1 (env: as VANTREL_CPU says), its
# dump kept in $2.
timed() {
  local level=$1 out=$2
  shift 2
  local cpu=()
  case $level in
    env) ;;
    default) cpu=(env -u VANTREL_CPU) ;;
    *) cpu=(env VANTREL_CPU="$level") ;;
  esac
  local t0 t1
  t0=$(date +%s.%N)
  "${pin[@]}" "${cpu[@]}" "$@" --dump >"$out"
  t1=$(date +%s.%N)
  awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.6f\n", b - a}'
}

printf '%-11s %-10s %9s %9s %9s %14s\n' regime level old_s new_s old/new new_ticks/s
status=0
for entry in "${regimes[@]}"; do
  read -r name flags <<<"$entry"
  if [ ${#wanted[@]} -gt 0 ] && ! printf '%s\n' "${wanted[@]}" | grep -qx "$name"; then continue; fi
  ticks=$(sed -n 's/.*--ticks \([0-9]*\).*/\1/p' <<<"$flags")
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
    shown=$pair
    [ "$level" = env ] && shown=${VANTREL_CPU:-default}
    printf '%-11s %-10s %9.3f %9.3f %8.2fx %14.0f\n' "$name" "$shown" "$om" "$nm" "$rm_" \
      "$(awk -v t="$ticks" -v s="$nm" 'BEGIN {print t / s}')"
  done
done
exit $status
