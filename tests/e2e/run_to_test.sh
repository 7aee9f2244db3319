#!/usr/bin/env bash
# Run to tick, worked with the mouse: the panel's section opened, a tick set
# by its steps, Run pressed: the world runs on headless and holds at exactly
# that tick, the lab's world of the same answers at that tick pixel for
# pixel, with its history on the way (the timeline reaches back to tick 0);
# a tick it has passed is gone back to, exactly too.
source "$(dirname "$0")/lib.sh"
e2e_begin run_to
e2e_start_x

flags=(--seed 3 --bugs 20 --standard 50 --multiplier 10 --rate 100 --new 20)
tick_of() { sed -n 's/^vantrel-seed[0-9]*-tick\([0-9]*\)\(-[0-9]*\)\{0,1\}\.png$/\1/p' <<<"$1"; }
panel_x() { echo $((E2E_WW - E2E_PANEL_WIDTH + $1)); }
# "y text" of the panel's plain text lines on a fresh shot NAME.
lines_now() {
  e2e_shot "$1"
  e2e_panel_lines "$1"
}
line_y() { sed -n "s/^\\([0-9]*\\) $1.*/\\1/p" | head -n 1; }
# The section's steps, by their labels, on the row under its "Run to tick N" line.
declare -A step_x=([-1M]=24 [-10k]=64 [+10k]=108 [+100k]=156 [+1M]=200)
step() { e2e_click "$(panel_x "${step_x[$1]}")" $((heading + 20)); sleep 0.2; }
# The tick the section will run to, as it reads.
run_to_reads() {
  local lines
  lines=$(lines_now "$1")
  grep -q "^$heading Run to tick $2\$" <<<"$lines" ||
    e2e_fail "the section does not read \"Run to tick $2\": $(grep 'Run to' <<<"$lines" | paste -s -d'|')"
}
# Run pressed: the world held at exactly tick N, the lab's world of that tick.
run_to() {
  local want=$1 shot deadline
  e2e_click "$(panel_x 66)" $((heading + 41))
  deadline=$((SECONDS + $(e2e_seconds 30)))
  while :; do
    shot=$(e2e_panel_screenshot world)
    [ "$(tick_of "$shot")" = "$want" ] && break
    [ $SECONDS -lt $deadline ] || e2e_fail "Run did not bring the world to tick $want: \"$shot\""
    sleep 0.3
  done
  sleep 0.5
  [ "$(tick_of "$(e2e_panel_screenshot world)")" = "$want" ] || e2e_fail "the world did not hold at tick $want"
  "$VANTREL_BIN/vantrel-lab" "${flags[@]}" --ticks "$want" --png "$E2E_ART/lab-$want.png"
  [ "$(e2e_py changed "$E2E_ART/$shot" "$E2E_ART/lab-$want.png")" -eq 0 ] ||
    e2e_fail "the world held at tick $want differs from the lab's (vantrel-lab ${flags[*]} --ticks $want --png)"
}

e2e_run world VANTREL_PANEL=on VANTREL_SEED=3 VANTREL_TPS=300
e2e_dialog world 20 50 10 100 n 20
e2e_wait_window
e2e_panel_click pause
sleep 0.3

# ---- The section opened, under the branches: ahead of the world by default.
inspect=$(lines_now start | line_y "Click a bug")
[ -n "$inspect" ] || e2e_fail "no inspector line in the panel"
e2e_click "$(panel_x 120)" $((inspect + 37))
sleep 0.3
heading=$(lines_now opened | line_y "Run to tick ")
[ -n "$heading" ] || e2e_fail "the Run to tick section did not open"
run_to_reads ahead 100,000

# ---- 100,000 + 3 x 10,000 - 10,000, run to: held at tick 120,000, its past kept.
for s in +10k +10k +10k -10k; do step "$s"; done
run_to_reads stepped 120,000
run_to 120000
lines=$(lines_now held)
grep -q "^[0-9]* Timeline 0\.\.120k$" <<<"$lines" ||
  e2e_fail "the timeline does not reach back to tick 0: $(grep Timeline <<<"$lines")"
grep -q "^[0-9]* Tick  *120,000$" <<<"$lines" || e2e_fail "the readouts do not say tick 120,000"

# ---- Back to a tick it has passed: 120,000 - 2 x 10,000.
step -10k
step -10k
run_to_reads back 100,000
run_to 100000
e2e_key Escape
e2e_expect_exit world 0
