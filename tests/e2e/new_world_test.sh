#!/usr/bin/env bash
# The New world form, worked with the mouse: opened below the branches, its
# answers set by steps from those in force (a live change's rate among them,
# each with its range beside it),
# and started with one press, after a question since the world holds a live
# change kept in no file; the new world is the lab's of those answers.
source "$(dirname "$0")/lib.sh"
e2e_begin new_world
e2e_start_x

tick_of() { sed -n 's/^vantrel-seed[0-9]*-tick\([0-9]*\)\(-[0-9]*\)\{0,1\}\.png$/\1/p' <<<"$1"; }
panel_x() { echo $((E2E_WW - E2E_PANEL_WIDTH + $1)); }
# "y text" of the panel's plain text lines on a fresh shot NAME.
lines_now() {
  e2e_shot "$1"
  e2e_panel_lines "$1"
}
line_y() { sed -n "s/^\\([0-9]*\\) $1.*/\\1/p" | head -n 1; }

e2e_run world VANTREL_PANEL=on VANTREL_SEED=3 VANTREL_TPS=2000
e2e_dialog world 20 50 10 100 n 20
e2e_wait_window
e2e_panel_click pause
sleep 0.3
# A live change, so that the new world has something to drop.
e2e_panel_click rate-minus10
e2e_panel_click apply
sleep 0.3

# ---- Open the form, and show it whole.
start=$(lines_now start)
inspect=$(line_y "Click a bug" <<<"$start")
readouts=$(line_y "Tick " <<<"$start")
[ -n "$inspect" ] && [ -n "$readouts" ] || e2e_fail "no inspector or readouts line in the panel: $(paste -s -d'|' <<<"$start")"
e2e_click "$(panel_x 120)" $((inspect + 55))
sleep 0.3
e2e_x xdotool mousemove $((E2E_WX + E2E_WW - 100)) $((E2E_WY + 400)) click 5 click 5 click 5 click 5 click 5 click 5
sleep 0.5
lines=$(lines_now form)
e2e_log "form: $(paste -s -d'|' <<<"$lines")"
bugs=$(line_y "Initial number of bugs" <<<"$lines")
seed=$(line_y "Seed, 0..4294967295" <<<"$lines")
[ -n "$bugs" ] && [ -n "$seed" ] || e2e_fail "the form's fields are not shown: $(paste -s -d'|' <<<"$lines")"
grep -q "^$((bugs + 12)) 20 (1..100)" <<<"$lines" || e2e_fail "the bugs' value and range read otherwise: $(paste -s -d'|' <<<"$lines")"
grep -q "^[0-9]* 90 (1..100)" <<<"$lines" || e2e_fail "the form does not start from the rate in force, 90"
grep -q "^$((seed + 12)) 3 " <<<"$lines" || e2e_fail "the seed field does not start from the world's seed 3"

# ---- 20 + 10 bugs, seed 3 + 1 + 1.
e2e_click "$(panel_x 219)" $((bugs + 16))
e2e_click "$(panel_x 188)" $((seed + 16))
e2e_click "$(panel_x 188)" $((seed + 16))
sleep 0.3
lines=$(lines_now set)
grep -q "^$((bugs + 12)) 30 (1..100)" <<<"$lines" || e2e_fail "+10 did not make 30 bugs: $(paste -s -d'|' <<<"$lines")"
grep -q "^$((seed + 12)) 5 " <<<"$lines" || e2e_fail "+1 twice did not make seed 5: $(paste -s -d'|' <<<"$lines")"

# ---- Start: asked first, then the world of those answers.
e2e_click "$(panel_x 66)" $((seed + 55))
sleep 0.5
# The question stands framed in its own colour at the panel's top, above the buttons.
lines=$(lines_now asked)
/usr/bin/convert "$E2E_ART/asked.png" -crop "${E2E_PANEL_WIDTH}x100+$((E2E_WX + E2E_WW - E2E_PANEL_WIDTH))+${E2E_WY}" +repage "$E2E_ART/asked.ppm"
[ "$(e2e_count asked 591F1F)" -gt 5000 ] || e2e_fail "Start did not ask first"
# The panel's own lines stand below it, as far down as the question's frame and a line's spacing take.
[ "$(line_y "Tick " <<<"$lines")" = $((readouts + 100)) ] ||
  e2e_fail "the question does not stand above the panel's lines: $(paste -s -d'|' <<<"$lines")"
[[ "$(e2e_title)" == "VANTREL - seed 3"* ]] || e2e_fail "the world changed before the answer"
e2e_click "$(panel_x 66)" 74
# The new world's window: its mode is entered afresh.
sleep 1
e2e_wait_window
[[ "$(e2e_title)" == "VANTREL - seed 5"* ]] || e2e_fail "Drop it did not start the world of seed 5: \"$(e2e_title)\""
sleep 0.5
e2e_panel_click pause
sleep 0.3
shot=$(e2e_panel_screenshot world)
tick=$(tick_of "$shot")
"$VANTREL_BIN/vantrel-lab" --seed 5 --bugs 30 --standard 50 --multiplier 10 --rate 90 --new 20 --ticks "$tick" \
  --png "$E2E_ART/lab.png"
[ "$(e2e_py changed "$E2E_ART/$shot" "$E2E_ART/lab.png")" -eq 0 ] ||
  e2e_fail "the form's world at tick $tick differs from the lab's of its answers"
e2e_key Escape
e2e_expect_exit world 0
[ "$(e2e_last_line world)" = "seed 5, answers 30 50 10 90 n 20" ] ||
  e2e_fail "the last line is \"$(e2e_last_line world)\""
