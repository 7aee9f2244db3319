#!/usr/bin/env bash
# Branches kept side by side, worked with the mouse: a live change at an
# earlier tick starts a second branch beside what lay after that tick; a click
# on either in the panel's list puts the world there exactly, the lab's world
# of its flags (the straight run, and the saved world's branch with --rate 40),
# back and forth; the charts overlay the branch left. Esc then asks first, as
# the last change is kept in no file: another key goes on, Esc again ends.
source "$(dirname "$0")/lib.sh"
e2e_begin branches
e2e_start_x

seed=3
flags=(--seed $seed --bugs 20 --standard 50 --multiplier 10 --rate 100 --new 20)
lab=$VANTREL_BIN/vantrel-lab
# The tick in a screenshot's name; a second one of the same tick is a new file, "-2" before its end.
tick_of() { sed -n 's/^vantrel-seed[0-9]*-tick\([0-9]*\)\(-[0-9]*\)\{0,1\}\.png$/\1/p' <<<"$1"; }
shot_tick() { tick_of "$(e2e_panel_screenshot world)"; }
# The panel's picture of the world at its tick against the lab's of FLAGS... at that tick.
expect_lab_picture() {
  local what=$1 shot=$2
  shift 2
  "$lab" "$@" --png "$E2E_ART/lab-$what.png"
  [ "$(e2e_py changed "$E2E_ART/$shot" "$E2E_ART/lab-$what.png")" -eq 0 ] ||
    e2e_fail "$what: the window's world differs from the lab's (vantrel-lab $*)"
}
# 25 clicks on Step, one tick each.
steps() {
  local at
  at=$(e2e_panel_coords step)
  for _ in $(seq "$1"); do e2e_x xdotool mousemove $at click 1; sleep 0.04; done
  sleep 0.5
}

e2e_run world VANTREL_PANEL=on VANTREL_SEED=$seed VANTREL_TPS=20000
e2e_dialog world 20 50 10 100 n 20
e2e_wait_window
deadline=$((SECONDS + $(e2e_seconds 30)))
until [ "$(shot_tick)" -ge 8000 ]; do
  [ $SECONDS -lt $deadline ] || e2e_fail "the world did not reach tick 8,000"
  sleep 0.3
done
e2e_panel_click pause
frontier=$(shot_tick)

# ---- Back to tick 2,000, saved, and the rate down to 40 there: a second branch.
e2e_panel_click timeline-start
sleep 0.5
e2e_panel_click plus1k
sleep 0.3
e2e_panel_click plus1k
sleep 0.3
[ "$(shot_tick)" = 2000 ] || e2e_fail "the timeline did not go to tick 2000"
e2e_panel_click save
e2e_wait_lines world "world saved: " 1 10
saved=$(e2e_screen world all | sed -n 's/^world saved: //p' | tail -n 1)
for _ in 1 2 3 4 5 6; do e2e_panel_click rate-minus10; sleep 0.1; done
e2e_panel_click apply
sleep 0.5
steps 30
shot=$(e2e_panel_screenshot world)
[ "$(tick_of "$shot")" = 2030 ] || e2e_fail "30 steps on the new branch reached \"$shot\""
expect_lab_picture branch-2030 "$shot" --load "$E2E_ART/$saved" --rate 40 --ticks 30

# ---- The list: the world's own run, and the branch from it at tick 2,000.
e2e_shot branches-list
inspect=$(e2e_panel_lines branches-list | sed -n 's/^\([0-9]*\) Click a bug.*/\1/p' | head -n 1)
[ -n "$inspect" ] || e2e_fail "no inspector line in the panel"
row1=$((inspect + 44)) row2=$((inspect + 68))
# The rows of the branches the world is not on, as read off shot NAME: each is
# two lines, its number and where it left, then its settings.
rows_of() {
  local x=$((E2E_WX + E2E_WW - E2E_PANEL_WIDTH + 26)) y=$((E2E_WY + inspect + 30))
  { e2e_py lines "$E2E_ART/$1.png" "$x" "$y" 200 60 "$E2E_FONT"
    e2e_py lines "$E2E_ART/$1.png" $((x + 16)) "$y" 184 60 "$E2E_FONT" | grep '^[0-9]* std '; } | sort -n | cut -d' ' -f2-
}
rows=$(rows_of branches-list)
[ "$rows" = "1 the world's own run"$'\n'"std 50 mul 10 rate 100%" ] || e2e_fail "the first branch's row reads: $rows"

# ---- Back and forth: each branch where it stood, exactly.
e2e_click $((E2E_WW - E2E_PANEL_WIDTH + 120)) $row1
sleep 0.5
shot=$(e2e_panel_screenshot world)
[ "$(tick_of "$shot")" = 2000 ] || e2e_fail "on the first branch the world is at \"$shot\", not where it was left"
e2e_shot on-first
rows=$(rows_of on-first)
[ "$rows" = "2 from 1 at tick 2,000"$'\n'"std 50 mul 10 rate 40%" ] || e2e_fail "the second branch's row reads: $rows"
expect_lab_picture straight-2000 "$shot" "${flags[@]}" --ticks 2000
steps 30
shot=$(e2e_panel_screenshot world)
expect_lab_picture straight-2030 "$shot" "${flags[@]}" --ticks 2030
e2e_click $((E2E_WW - E2E_PANEL_WIDTH + 120)) $row2
sleep 0.5
shot=$(e2e_panel_screenshot world)
[ "$(tick_of "$shot")" = 2030 ] || e2e_fail "on the second branch again the world is at \"$shot\""
expect_lab_picture branch-again "$shot" --load "$E2E_ART/$saved" --rate 40 --ticks 30
e2e_panel_click save
e2e_wait_lines world "world saved: " 2 10
branch_file=$(e2e_screen world all | sed -n 's/^world saved: //p' | tail -n 1)
"$lab" --load "$E2E_ART/$saved" --rate 40 --ticks 30 --save "$E2E_ART/lab-branch.world"
cmp "$E2E_ART/$branch_file" "$E2E_ART/lab-branch.world" || e2e_fail "the second branch's file is not the lab's"

# ---- The charts overlay the first branch: its lines in their own colour.
e2e_x xdotool mousemove $((E2E_WX + E2E_WW - 100)) $((E2E_WY + 400)) click 5 click 5 click 5 click 5 click 5
sleep 0.5
e2e_shot charts
/usr/bin/convert "$E2E_ART/charts.png" -crop "${E2E_PANEL_WIDTH}x${E2E_WH}+$((E2E_WX + E2E_WW - E2E_PANEL_WIDTH))+${E2E_WY}" +repage "$E2E_ART/charts.ppm"
[ "$(e2e_count charts FFD666)" -gt 50 ] || e2e_fail "no overlay of the first branch on the charts"
# The whole run's marks take in the overlaid branch: they reach its frontier,
# far past the world's own tick 2,030, as the page's do.
mark='-?[0-9]+(\.[0-9]+)?[kMG]?'
ticks=$(e2e_py rows "$E2E_ART/charts.png" $((E2E_WX + E2E_WW - E2E_PANEL_WIDTH + 8)) "$E2E_WY" 224 "$E2E_WH" "$E2E_FONT" |
  cut -d' ' -f2- | sed 's/^ *//' | { grep -E "^$mark( +$mark){2,}$" || true; } | head -n 1)
last=$(awk '{ v = $NF; m = 1; if (v ~ /k$/) m = 1000; if (v ~ /M$/) m = 1000000; sub(/[kM]$/, "", v); print v * m }' <<<"$ticks")
[ -n "$ticks" ] && [ "$last" -ge "$frontier" ] ||
  e2e_fail "the whole run's marks \"$ticks\" do not reach the overlaid branch's tick $frontier"

# ---- A change at the branch's end, kept in no file: Esc asks, a key goes on, Esc again ends.
e2e_x xdotool mousemove $((E2E_WX + E2E_WW - 100)) $((E2E_WY + 400)) click 4 click 4 click 4 click 4 click 4 click 4
sleep 0.3
e2e_panel_click rate-plus10
e2e_panel_click apply
sleep 0.5
e2e_key Escape
deadline=$((SECONDS + $(e2e_seconds 10)))
until [[ "$(e2e_title)" == *" - Esc again ends" ]]; do
  [ $SECONDS -lt $deadline ] || e2e_fail "Esc did not ask first: the title reads \"$(e2e_title)\""
  sleep 0.1
done
e2e_shot asking
e2e_key a
deadline=$((SECONDS + $(e2e_seconds 10)))
while [[ "$(e2e_title)" == *" - Esc again ends" ]]; do
  [ $SECONDS -lt $deadline ] || e2e_fail "another key did not go on"
  sleep 0.1
done
e2e_key Escape
sleep 0.3
e2e_key Escape
e2e_expect_exit world 0
[[ "$(e2e_last_line world)" == "seed $seed, answers 20 50 10 100 n 20; changed live at tick 2000 and after (standard 50, multiplier 10, rate 50)"* ]] ||
  e2e_fail "the last line does not tell the changes: \"$(e2e_last_line world)\""
