#!/usr/bin/env bash
# The timeline and live changes, worked with the mouse: after a run of two
# million ticks at full speed, the world taken back to tick 2,000 is the lab's
# picture and the lab's world file of that tick; the panel's CSV files are the
# lab's --csv rows; 25 quick steps are 25 ticks; a live change of the rate,
# then a save, is the lab's branch of the world saved before the change; the
# charts are written as PNG files.
source "$(dirname "$0")/lib.sh"
e2e_begin timeline
e2e_start_x

seed=3
flags=(--seed $seed --bugs 20 --standard 50 --multiplier 10 --rate 100 --new 20)
lab=$VANTREL_BIN/vantrel-lab
# The tick in a screenshot's name; a second one of the same tick is a new file, "-2" before its end.
tick_of() { sed -n 's/^vantrel-seed[0-9]*-tick\([0-9]*\)\(-[0-9]*\)\{0,1\}\.png$/\1/p' <<<"$1"; }

e2e_run world VANTREL_PANEL=on VANTREL_SEED=$seed
e2e_dialog world 20 50 10 100 n 20
e2e_wait_window

# ---- Full speed until tick 2,000,000 has passed.
deadline=$((SECONDS + $(e2e_seconds 90)))
until [ "$(tick_of "$(e2e_panel_screenshot world)")" -ge 2000000 ]; do
  [ $SECONDS -lt $deadline ] || e2e_fail "the world did not reach tick 2,000,000 in 90 s"
  sleep 1
done
e2e_panel_click pause
frontier=$(tick_of "$(e2e_panel_screenshot world)")
e2e_log "paused at tick $frontier"

# ---- Back to tick 2,000: the timeline's start, then two thousand ticks on.
e2e_panel_click timeline-start
sleep 0.5
e2e_panel_click plus1k
sleep 0.3
e2e_panel_click plus1k
sleep 0.3
shot=$(e2e_panel_screenshot world)
[ "$shot" = "vantrel-seed$seed-tick2000.png" ] || e2e_fail "the timeline went to \"$shot\", not tick 2000"
"$lab" "${flags[@]}" --ticks 2000 --png "$E2E_ART/lab-2000.png" --save "$E2E_ART/lab-2000.world"
[ "$(e2e_py changed "$E2E_ART/$shot" "$E2E_ART/lab-2000.png")" -eq 0 ] ||
  e2e_fail "the world at tick 2000 on the timeline differs from the lab's picture"
e2e_panel_click save
e2e_wait_lines world "world saved: " 1 10
saved=$(e2e_screen world all | sed -n 's/^world saved: //p' | tail -n 1)
[ "$saved" = "vantrel-seed$seed-tick2000.world" ] || e2e_fail "the panel saved \"$saved\""
cmp "$E2E_ART/$saved" "$E2E_ART/lab-2000.world" || e2e_fail "the world saved at tick 2000 is not the lab's"

# ---- The history as CSV: the lab's --csv rows of the whole run and of the recent stretch.
e2e_panel_click csv
e2e_wait_lines world "history written: " 1 20
read -r run_csv recent_csv < <(e2e_screen world all | sed -n 's/^history written: //p' | tail -n 1)
every=$(sed -n 3p "$E2E_ART/$run_csv" | cut -d, -f1)
last=$(tail -n 1 "$E2E_ART/$run_csv" | cut -d, -f1)
e2e_log "the whole run every $every ticks to $last"
"$lab" "${flags[@]}" --ticks "$last" --every "$every" --csv "$E2E_ART/lab-run.csv"
cmp "$E2E_ART/$run_csv" "$E2E_ART/lab-run.csv" || e2e_fail "the panel's CSV of the whole run is not the lab's --csv"
recent_last=$(tail -n 1 "$E2E_ART/$recent_csv" | cut -d, -f1)
"$lab" "${flags[@]}" --ticks "$recent_last" --every 100 --csv "$E2E_ART/lab-recent.csv"
rows=$(($(wc -l <"$E2E_ART/$recent_csv") - 1))
[ "$rows" -ge 200 ] || e2e_fail "the recent stretch holds $rows samples, under 20,000 ticks"
diff <(tail -n "$rows" "$E2E_ART/$recent_csv") <(tail -n "$rows" "$E2E_ART/lab-recent.csv") >/dev/null ||
  e2e_fail "the recent samples are not the lab's --csv rows of their ticks"

# ---- 25 clicks on Step, 20 ms apart: 25 ticks.
e2e_log "25 quick steps"
at=$(e2e_panel_coords step)
e2e_x xdotool mousemove $at
for _ in $(seq 25); do e2e_x xdotool click 1; sleep 0.02; done
sleep 1
stepped=$(tick_of "$(e2e_panel_screenshot world)")
[ "$stepped" = 2025 ] || e2e_fail "25 quick steps from tick 2000 reached tick $stepped"

# ---- A live change of the rate at tick 2025, then 25 more steps and a save.
e2e_panel_click save
e2e_wait_lines world "world saved: " 2 10
before=$(e2e_screen world all | sed -n 's/^world saved: //p' | tail -n 1)
for _ in 1 2 3 4 5 6; do e2e_panel_click rate-minus10; sleep 0.1; done
e2e_panel_click apply
sleep 0.3
for _ in $(seq 25); do e2e_x xdotool mousemove $at click 1; sleep 0.05; done
sleep 1
[ "$(tick_of "$(e2e_panel_screenshot world)")" = 2050 ] || e2e_fail "the steps after the change did not reach tick 2050"
e2e_panel_click save
e2e_wait_lines world "world saved: " 3 10
after=$(e2e_screen world all | sed -n 's/^world saved: //p' | tail -n 1)
"$lab" --load "$E2E_ART/$before" --rate 40 --ticks 25 --save "$E2E_ART/lab-branch.world"
cmp "$E2E_ART/$after" "$E2E_ART/lab-branch.world" ||
  e2e_fail "the world 25 ticks after the live change is not the lab's branch with --rate 40"
# The file carries the new rate, and goes on as the window does.
e2e_panel_click pause
sleep 2
e2e_panel_click pause
shot=$(e2e_panel_screenshot world)
tick=$(tick_of "$shot")
"$lab" --load "$E2E_ART/$after" --ticks $((tick - 2050)) --png "$E2E_ART/lab-after.png"
[ "$(e2e_py changed "$E2E_ART/$shot" "$E2E_ART/lab-after.png")" -eq 0 ] ||
  e2e_fail "the window at tick $tick differs from the lab's run of the saved branch"

# ---- The charts as PNG files, each with its axes' room.
e2e_panel_click charts
e2e_wait_lines world "charts written: " 1 10
for chart in population-run population-recent food-run food-recent turns-run; do
  file=$E2E_ART/vantrel-seed$seed-tick$tick-$chart.png
  [ "$(/usr/bin/identify -format '%wx%h' "$file" 2>/dev/null)" = 800x300 ] || e2e_fail "no 800x300 chart $file"
done

e2e_key Escape
e2e_expect_exit world 0
[[ "$(e2e_last_line world)" == "seed $seed, answers 20 50 10 100 n 20; changed live at tick 2025 "* ]] ||
  e2e_fail "the last line does not say the world was changed: \"$(e2e_last_line world)\""
