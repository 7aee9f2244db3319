#!/usr/bin/env bash
# The command line and standard input as other programs treat them: --help and
# --version answer on standard output with 0, anything unknown is refused in
# one line with 1; standard input that cannot be read ends the program with 1.
source "$(dirname "$0")/lib.sh"
e2e_begin arguments
vantrel=$VANTREL_BIN/vantrel

# expect CODE STDOUT-PATTERN STDERR-LINE-PATTERN -- ARGS...: one run, nothing
# typed; an empty pattern means nothing at all on that stream.
expect() {
  local code=$1 out=$2 err=$3
  shift 4
  local got=0
  env -u DISPLAY "$vantrel" "$@" </dev/null >"$E2E_ART/out.txt" 2>"$E2E_ART/err.txt" || got=$?
  [ "$got" -eq "$code" ] || e2e_fail "vantrel $*: exit code $got, expected $code"
  if [ -n "$out" ]; then
    grep -q -E -- "$out" "$E2E_ART/out.txt" || e2e_fail "vantrel $*: stdout \"$(cat "$E2E_ART/out.txt")\" lacks /$out/"
  else
    [ ! -s "$E2E_ART/out.txt" ] || e2e_fail "vantrel $*: wrote to stdout: $(cat "$E2E_ART/out.txt")"
  fi
  if [ -n "$err" ]; then
    [ "$(wc -l <"$E2E_ART/err.txt")" -eq 1 ] && grep -q -E -- "$err" "$E2E_ART/err.txt" ||
      e2e_fail "vantrel $*: stderr \"$(cat "$E2E_ART/err.txt")\" is not one line matching /$err/"
  else
    [ ! -s "$E2E_ART/err.txt" ] || e2e_fail "vantrel $*: wrote to stderr: $(cat "$E2E_ART/err.txt")"
  fi
}

expect 0 '^Usage: vantrel \[--help \| --version \| --load FILE\]$' "" -- --help
expect 0 'VANTREL_PANEL' "" -- --help
expect 0 'VANTREL_CPU +reference, plain, sse2, avx2, avx512 or auto' "" -- --help
expect 0 '^vantrel [0-9]+\.[0-9]+\.[0-9]+$' "" -- --version
expect 1 '' '^vantrel: --bogus: unknown argument; see vantrel --help$' -- --bogus
expect 1 '' '^vantrel: extra: unknown argument' -- --help extra
expect 1 '' '^vantrel: extra: unknown argument' -- --version extra
expect 1 '' '^vantrel: -h: unknown argument' -- -h
# An argument that holds a newline or an escape is shown in one line, escaped.
expect 1 '' '^vantrel: --bogus\\nx\\x1B\[2J: unknown argument; see vantrel --help$' -- $'--bogus\nx\e[2J'

# Standard input that is a directory: one line and exit 1, not the quiet end of
# input (a display is named, so that the dialog is reached).
got=0
env DISPLAY=$E2E_UNREACHABLE_DISPLAY "$vantrel" </ >"$E2E_ART/out.txt" 2>"$E2E_ART/err.txt" || got=$?
[ "$got" -eq 1 ] || e2e_fail "standard input a directory: exit code $got, expected 1"
[ "$(cat "$E2E_ART/err.txt")" = "vantrel: cannot read standard input: Is a directory" ] ||
  e2e_fail "standard input a directory: stderr \"$(cat "$E2E_ART/err.txt")\""

# VANTREL_CPU, which both programs read: a value that names no level is
# refused by each in the same line, with the same exit code.
for cpu in avx3 AVX2 "" $'sse2\n'; do
  line="VANTREL_CPU: \"${cpu//$'\n'/\\n}\" is none of reference, plain, sse2, avx2, avx512, auto"
  for program in vantrel vantrel-lab; do
    args=()
    [ "$program" = vantrel ] || args=(--seed 1 --ticks 1)
    got=0
    env -u DISPLAY VANTREL_CPU="$cpu" "$VANTREL_BIN/$program" "${args[@]}" </dev/null >/dev/null \
      2>"$E2E_ART/err.txt" || got=$?
    [ "$got" -eq 1 ] && [ "$(cat "$E2E_ART/err.txt")" = "$program: $line" ] ||
      e2e_fail "$program with VANTREL_CPU=\"$cpu\": exit $got, stderr \"$(cat -v "$E2E_ART/err.txt")\""
  done
done

# A bad setting's value is shown with its control characters escaped.
got=0
env -u DISPLAY VANTREL_ADAPTER=$'vga\n\e[2J' "$vantrel" </dev/null 2>"$E2E_ART/err.txt" || got=$?
[ "$got" -eq 1 ] && [ "$(wc -l <"$E2E_ART/err.txt")" -eq 1 ] &&
  grep -q -F 'VANTREL_ADAPTER: unknown adapter "vga\n\x1B[2J"' "$E2E_ART/err.txt" ||
  e2e_fail "a bad setting with control characters: exit $got, stderr \"$(cat -v "$E2E_ART/err.txt")\""
