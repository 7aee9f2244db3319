#!/usr/bin/env bash
# The world's seven regimes timed for two builds of vantrel-lab side by side:
# each regime runs OLD then NEW, ROUNDS times in turn, with --dump, and both
# dumps must be identical (on the lines both have, when one build reports a
# line the other does not know yet). Prints each regime's median of old/new time ratios
# and the new build's ticks per second (median).
# Usage: bench/regimes.sh OLD_LAB NEW_LAB [ROUNDS] [REGIME...]
set -euo pipefail
if [ $# -lt 2 ]; then
  echo "usage: $0 OLD_LAB NEW_LAB [ROUNDS] [REGIME...]" >&2
  exit 2
fi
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
# Seconds of wall time of one run, its dump kept in $2.
timed() {
  local out=$1; shift
  local t0 t1
  t0=$(date +%s.%N)
  "$@" --dump >"$out"
  t1=$(date +%s.%N)
  awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.6f\n", b - a}'
}

printf '%-11s %9s %9s %9s %14s\n' regime old_s new_s old/new new_ticks/s
status=0
for entry in "${regimes[@]}"; do
  read -r name flags <<<"$entry"
  if [ ${#wanted[@]} -gt 0 ] && ! printf '%s\n' "${wanted[@]}" | grep -qx "$name"; then continue; fi
  ticks=$(sed -n 's/.*--ticks \([0-9]*\).*/\1/p' <<<"$flags")
  olds=() news=() ratios=()
  for _ in $(seq "$rounds"); do
    # shellcheck disable=SC2086
    o=$(timed "$tmp/old" "$old" $flags)
    # shellcheck disable=SC2086
    n=$(timed "$tmp/new" "$new" $flags)
    if ! cmp -s <(shared "$tmp/old" "$tmp/new") <(shared "$tmp/new" "$tmp/old"); then
      echo "$name: the two builds' dumps differ" >&2
      diff <(shared "$tmp/old" "$tmp/new") <(shared "$tmp/new" "$tmp/old") | head -n 10 >&2
      status=1
    fi
    olds+=("$o") news+=("$n") ratios+=("$(awk -v a="$o" -v b="$n" 'BEGIN {printf "%.3f", a / b}')")
  done
  om=$(printf '%s\n' "${olds[@]}" | median)
  nm=$(printf '%s\n' "${news[@]}" | median)
  rm_=$(printf '%s\n' "${ratios[@]}" | median)
  printf '%-11s %9.3f %9.3f %8.2fx %14.0f\n' "$name" "$om" "$nm" "$rm_" "$(awk -v t="$ticks" -v s="$nm" 'BEGIN {print t / s}')"
done
exit $status
