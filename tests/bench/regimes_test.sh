#!/usr/bin/env bash
# bench/regimes.sh as the speed report runs it: one short regime at one level
# with its floor (the lab's counts times regime_bench's unit costs, in rows
# and in the TSV), two builds whose dumps differ told and failed, and bad
# flags refused with one line and status 2.
set -euo pipefail
here=$(dirname "$0")
source "$here/../tools/lib.sh"
regimes=$VANTREL_SOURCE/bench/regimes.sh
lab=$VANTREL_BIN/vantrel-lab
bench=$VANTREL_BIN/bench/regime_bench
if [ ! -x "$bench" ]; then
  echo "regimes: no regime_bench in $VANTREL_BIN (a build without -DVANTREL_BENCH=ON)"
  exit 77
fi
work=$TEST_ARTIFACTS/regimes
rm -rf "$work"
mkdir -p "$work"

# extinct is the shortest regime, nearly all bug steps.
out=$("$regimes" --floor --levels plain --tsv "$work/rows.tsv" "$lab" "$lab" 1 extinct 2>"$work/err") || true
row=$(grep '^extinct' <<<"$out" || true)
check "the floor's unit costs are told" grep -Eq '^unit costs: block [0-9.]+ ns .*bug step [0-9.]+ ns, roomy attempt [0-9.]+ ns' <<<"$out"
check "a row for the regime at the level: ratio, range, rate, floor and time over it" \
  grep -Eq '^extinct +plain +[0-9.]+ +[0-9.]+ +[0-9.]+x [0-9.]+-[0-9.]+ +[0-9]+ +[0-9.]+ +[0-9.]+$' <<<"$row"
counts=$("$lab" --seed 22 --adapter vga --bugs 2 --standard 1 --multiplier 1 --rate 1 --new 2 --ticks 10000000 --counts)
want=$(awk '{printf "%s%s", sep, $2; sep = "\t"} END {print ""}' <<<"$counts")
check "the TSV row ends with the lab's counts" same "$(awk -F'\t' '$1 == "row" {print $12 "\t" $13 "\t" $14}' "$work/rows.tsv")" "$want"
check "the TSV holds the unit costs" grep -Eq $'^unit\tblock.plain\t[0-9.]+$' "$work/rows.tsv"
floor=$(awk -F'\t' '$1 == "row" {print $10}' "$work/rows.tsv")
check "the floor is the counts times the unit costs" awk -F'\t' -v f="$floor" '
  $1 == "unit" {u[$2] = $3} $1 == "row" {b = $12; s = $13; a = $14}
  END {want = (b * u["block.plain"] + s * u["step"] + a * u["attempt"]) * 1e-9; exit !(f > 0 && (f - want) ^ 2 < 1e-8)}' \
  "$work/rows.tsv"

# An old build whose world is another (its seed one more): the dumps differ,
# and the run fails.
cat >"$work/other-lab" <<SCRIPT
#!/usr/bin/env bash
args=("\$@")
args[1]=23
exec "$lab" "\${args[@]}"
SCRIPT
chmod +x "$work/other-lab"
status=0
"$regimes" --levels plain "$work/other-lab" "$lab" 1 extinct >"$work/out" 2>"$work/err" || status=$?
check "different dumps fail the run" same "$status" 1
check "and are told" grep -q "^extinct (plain): the two builds' dumps differ" "$work/err"

refused() {
  local want=$1
  shift
  local status=0
  "$regimes" "$@" >"$work/out" 2>"$work/err" || status=$?
  [ "$status" = 2 ] && grep -q -- "$want" "$work/err"
}
check "an unknown level" refused "'avx3' is not one of" --levels avx3 "$lab" "$lab"
check "an unknown regime" refused "'lazy' is none of the regimes" "$lab" "$lab" 1 lazy
check "no rounds" refused "ROUNDS must be a whole number" "$lab" "$lab" 0
check "no processor" refused "is not a processor number" --cpu x "$lab" "$lab"
status=0
REGIME_BENCH=$work/none "$regimes" --floor "$lab" "$lab" 1 extinct >"$work/out" 2>"$work/err" || status=$?
check "a floor without its benchmarks" same "$status:$(grep -c -- '--floor needs regime_bench' "$work/err")" 2:1

echo "regimes: $passed passed, $failed failed"
[ "$failed" = 0 ]
