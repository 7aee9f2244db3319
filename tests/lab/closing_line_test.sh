#!/usr/bin/env bash
# vantrel-lab as the README runs it first: on a terminal, asked for no
# output, it ends with one line a person reads (the ticks and the time, the
# population, its generation and the share going ahead), the same world as
# its --summary; into a pipe it says nothing, as before; asked for an output,
# or --quiet, it gives that alone. A flag's value is shown in one line
# whatever it holds, its control characters escaped as the settings escape them.
set -euo pipefail

lab=$VANTREL_BIN/vantrel-lab
work=$TEST_ARTIFACTS/closing_line
rm -rf "$work"
mkdir -p "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v script >/dev/null || fail "needs script (util-linux)"

# What a terminal shows of a run: its standard output and error on a pseudo-terminal.
on_terminal() { timeout 60 script -q -e -c "$(printf '%q ' "$lab" "$@")" /dev/null | tr -d '\r'; }

world=(--seed 42 --bugs 10 --ticks 100000)
shown=$(on_terminal "${world[@]}")
[ "$(wc -l <<<"$shown")" -eq 1 ] || fail "the terminal shows more than one line: $shown"
# The world of the line is the summary's: tick, population, generation.
IFS=, read -r -a summary < <("$lab" "${world[@]}" --summary)
generation=$(sed ':a;s/\B[0-9]\{3\}\>/,&/;ta' <<<"${summary[16]}")
[[ $shown =~ ^100,000\ ticks\ in\ [0-9]+\.[0-9]+\ s\ \([0-9,]+\ ticks/s\):\ tick\ 100,000,\ population\ ${summary[13]},\ generation\ $generation,\ [0-9]+\.[0-9]%\ going\ ahead$ ]] ||
  fail "the closing line reads \"$shown\" (the summary: population ${summary[13]}, generation ${summary[16]})"
# Its share going ahead is the summary's mean chance of turn 0.
ahead=$(awk -v p="${summary[24]}" 'BEGIN { printf "%.1f%%", 100 * p }')
[[ $shown == *", $ahead going ahead" ]] || fail "the share going ahead is not the summary's $ahead: $shown"

# Into a pipe: nothing at all, as before.
"$lab" "${world[@]}" 2>"$work/pipe.err" | cat >"$work/pipe.out"
[ ! -s "$work/pipe.out" ] && [ ! -s "$work/pipe.err" ] ||
  fail "into a pipe the lab wrote: $(cat -v "$work/pipe.out" "$work/pipe.err")"
# An output asked for, or --quiet: that alone.
dumped=$(on_terminal "${world[@]}" --dump)
[ "$dumped" = "$("$lab" "${world[@]}" --dump)" ] || fail "with --dump the terminal shows more than the dump"
[ -z "$(on_terminal "${world[@]}" --quiet)" ] || fail "--quiet left a line"
[ -z "$(on_terminal "${world[@]}" --csv "$work/run.csv")" ] || fail "with --csv the terminal shows a line"

# A bad flag's value in one line, escaped.
while IFS='|' read -r flag value message; do
  printf -v value '%b' "$value"
  status=0
  said=$("$lab" "$flag" "$value" 2>&1 >/dev/null) || status=$?
  [ "$status" -eq 2 ] || fail "$flag: exit status $status"
  [ "$said" = "vantrel-lab: $message" ] || fail "$flag: said $(printf '%q' "$said"), expected $message"
done <<'EOF'
--rate|5\n|--rate: "5\n" is not a whole number 1..100 (per cent)
--seed|3\n--seed\n4|--seed: "3\n--seed\n4" is not a whole number 0..4294967295
--adapter|v\033[31mga|--adapter: unknown adapter "v\x1B[31mga"; accepted: cga, mcga, ega, ega64, egamono, ibm8514, hercmono, att400, vga, pc3270, none
--bugs|1\t0|--bugs: "1\t0" is not a whole number 1..100
--ticks|9\\n|--ticks: "9\\n" is not a whole number 0..1000000000000
--csv|/no folder\n/x.csv|--csv: /no folder\n/x.csv: cannot create: No such file or directory
EOF
said=$("$lab" $'--bogus\nflag' 2>&1 >/dev/null) || true
[ "$said" = 'vantrel-lab: --bogus\nflag: unknown flag; see --help for the accepted flags' ] || fail "an unknown flag: $said"
echo "PASS (closing_line)"
